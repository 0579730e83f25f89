/*
 * Converts between UTF-8 bytes and UTF-16 units, one code point at a time. `decodeOne` is the
 * single judge of well-formed input: strict decoding, lossy decoding and the validity test all
 * advance through it and differ in what they do when it refuses. The way back joins surrogate
 * pairs and writes one to four bytes per code point.
 */
#include "util/Utf16.h"

namespace Utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one code point at `pos`, advancing it; none for an ill-formed sequence.
std::optional<char32_t> decodeOne(std::string_view bytes, std::size_t& pos)
{
    // Needs `pos` inside the text; on failure it stays where it was, which the lossy caller relies
    // on.
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this length.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its further bytes are read.
    if (bytes.size() - pos < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if (!isContinuation(next)) return std::nullopt;
        // E2 82 AC grows from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 would be 0), values past the Unicode range and surrogates.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    pos += length;
    return value;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf16(std::u16string& units, char32_t cp)
{
    if (cp < 0x10000) {
        units += static_cast<char16_t>(cp);
    } else {
        // 0x1F600 has offset 0xF600 and gives D83D DE00.
        const char32_t offset = cp - 0x10000;
        units += static_cast<char16_t>(0xD800 + (offset >> 10));
        units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
}

// Decodes the whole text; an ill-formed sequence stops it (strict) or gives U+FFFD for its
// first byte, decoding going on at the next byte (lossy).
std::optional<std::u16string> decode(std::string_view utf8, bool lossy)
{
    std::u16string units;
    // Enough for any input: no sequence gives more units than it has bytes.
    units.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = decodeOne(utf8, pos);
        if (cp) {
            appendUtf16(units, *cp);
        } else if (lossy) {
            appendUtf16(units, kReplacement);
            // Without this step the loop would meet the same byte forever.
            ++pos;
        } else {
            return std::nullopt;
        }
    }
    return units;
}

} // namespace

std::optional<std::u16string> fromUtf8(std::string_view utf8) { return decode(utf8, false); }

// The dereference holds because only the strict mode returns none.
std::u16string fromUtf8Lossy(std::string_view utf8) { return *decode(utf8, true); }

std::string toUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A high surrogate at the end of the text, or without a low one after it, falls to the
        // next branch.
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            // The low half is already consumed.
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (!decodeOne(bytes, pos)) return false;
    }
    return true;
}

} // namespace Utf16
