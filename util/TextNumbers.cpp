/*
 * Reads a leading integer or decimal number and ignores whatever follows it. The integer is summed
 * up digit by digit under a clamp; for the float the code first measures how far the number
 * reaches, then hands just that part to `from_chars`.
 */
#include "util/TextNumbers.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace TextNumbers {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    return pos;
}

std::size_t skipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos;
}

} // namespace

int intValue(std::string_view text)
{
    std::size_t pos = skipSpace(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Clamping at each digit keeps the sum from overflowing; one above INT_MAX is allowed
        // because "-2147483648" needs it.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float floatValue(std::string_view text)
{
    const std::size_t start = skipSpace(text);
    std::size_t pos = start;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t intEnd = skipDigits(text, pos);
    std::size_t end = intEnd;
    // Either side of the point may lack digits but not both: ".5" and "5." are numbers, "." is
    // not.
    bool anyDigit = intEnd > pos;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fracEnd = skipDigits(text, end + 1);
        anyDigit = anyDigit || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!anyDigit) return 0.0f;
    bool negativeExponent = false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) negativeExponent = text[exp++] == '-';
        // An exponent counts only with digits, so "3e-" is read as 3.
        if (const std::size_t expEnd = skipDigits(text, exp); expEnd > exp) end = expEnd;
        else negativeExponent = false;
    }
    // from_chars takes no leading "+".
    const bool negative = text[start] == '-';
    const std::size_t first = text[start] == '+' ? start + 1 : start;
    const char* from = text.data() + first;
    const char* to = text.data() + end;

    float value = 0.0f;
    if (std::from_chars(from, to, value).ec == std::errc{}) return value;
    // Out of the float's range: beyond it gives infinity, below it zero, with the sign.
    double wide = 0.0;
    // Used when even a double cannot hold the number: "1e400" is then too large, "1e-400" too
    // small.
    bool tooLarge = !negativeExponent;
    // "1e50" fits a double and exceeds FLT_MAX, so it gives infinity; "1e-50" gives zero.
    if (std::from_chars(from, to, wide).ec == std::errc{}) tooLarge = std::fabs(wide) > FLT_MAX;
    if (tooLarge) return negative ? -HUGE_VALF : HUGE_VALF;
    return negative ? -0.0f : 0.0f;
}

} // namespace TextNumbers
