/*
 * Formats a printf-style text by cutting it into single conversions, checking each against the
 * type of its argument, and only then passing that one piece to snprintf. Plain characters are
 * copied as they are, and arguments are taken strictly in order. The first misfit throws, so no
 * partial result is returned.
 */
#include "util/CheckedFormat.h"

#include <cstdio>
#include <stdexcept>

namespace CheckedFormat {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads at most two digits at `pos`; more is an error.
void skipNumber(std::string_view format, std::size_t& pos)
{
    // No digits at all is fine, so "%d" and "%.f" pass. The limit keeps a width or precision at 99
    // or less.
    std::size_t digits = 0;
    while (pos < format.size() && isDigit(format[pos])) ++pos, ++digits;
    if (digits > 2) throw std::invalid_argument("a width or precision of more than two digits");
}

template <class T>
std::string formatOne(const std::string& piece, T value)
{
    // The first call only measures. "%05.1f" with 3.14159 needs 5 characters, so the buffer gets 6
    // for the closing zero byte, which the resize then drops to leave "003.1".
    const int length = std::snprintf(nullptr, 0, piece.c_str(), value);
    if (length < 0) throw std::invalid_argument("the conversion \"" + piece + "\" cannot be formatted");
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), piece.c_str(), value);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace

std::string format(std::string_view format, std::span<const Argument> arguments)
{
    std::string out;
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (pos < format.size() && format[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }
        // Steps back to the percent sign, so the piece holds the whole conversion.
        const std::size_t start = pos - 1;
        while (pos < format.size() && std::string_view("-+ #0").find(format[pos]) != std::string_view::npos) ++pos;
        skipNumber(format, pos);
        if (pos < format.size() && format[pos] == '.') {
            ++pos;
            skipNumber(format, pos);
        }
        // A text such as "50%" ends up here; a literal percent sign must be doubled.
        if (pos >= format.size()) throw std::invalid_argument("a conversion without its letter at the end");
        const char conversion = format[pos++];
        const std::string piece(format.substr(start, pos - start));
        if (next >= arguments.size()) throw std::invalid_argument("more conversions than values: \"" + piece + "\"");
        const Argument& argument = arguments[next++];
        const bool integer = conversion == 'd' || conversion == 'i';
        const bool floating = std::string_view("fFeEgG").find(conversion) != std::string_view::npos;
        // The type must match exactly, as snprintf has undefined behaviour on a mismatch: an int
        // for "%f" throws instead of being converted. "*" and length letters such as the "l" of
        // "%ld" are taken for the conversion letter and refused too.
        if (integer && std::holds_alternative<int>(argument)) {
            out += formatOne(piece, std::get<int>(argument));
        } else if (floating && std::holds_alternative<double>(argument)) {
            out += formatOne(piece, std::get<double>(argument));
        } else {
            // The index has already moved on, so the message counts values from 1.
            throw std::invalid_argument("the conversion \"" + piece + "\" does not fit value " + std::to_string(next));
        }
    }
    return out;
}

} // namespace CheckedFormat
