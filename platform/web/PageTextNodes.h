#pragma once

#include <cstddef>
#include <string_view>

namespace web {

// HTML's white space (space, tab, line feed, carriage return, form feed).
inline bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The HTML engine's nodes of one text, as it splits it: each white-space character, each word
// and each ideograph (U+4E00 to U+9FCC, whose UTF-8 lead bytes are 0xE4 to 0xE9).
inline std::size_t engineTextNodes(std::string_view text)
{
    std::size_t nodes = 0;
    bool inWord = false;
    for (const char c : text) {
        if (isHtmlSpace(c)) {
            ++nodes;
            inWord = false;
            continue;
        }
        if (!inWord) ++nodes;
        inWord = true;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xE4 && byte <= 0xE9) ++nodes;
    }
    return nodes;
}

} // namespace web
