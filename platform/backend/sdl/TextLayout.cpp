#include "platform/backend/sdl/TextLayout.h"

#include <algorithm>

namespace sdl {

namespace {
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets where UTF-8 characters of `text` start, with the end.
std::vector<std::size_t> characterBoundaries(std::string_view text)
{
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isContinuationByte(text[i])) cuts.push_back(i);
    cuts.push_back(text.size());
    return cuts;
}

// Number of bytes of the longest start of `text` (whole characters, at least one when the text
// is not empty) whose width with `suffix` is within `maxWidth`.
std::size_t fittingPrefix(std::string_view text, int maxWidth, std::string_view suffix, const MeasureText& measure,
                          bool atLeastOne)
{
    const auto cuts = characterBoundaries(text);
    std::size_t lo = 0, hi = cuts.size() - 1; // indices into cuts; cuts[lo] fits
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        std::string candidate(text.substr(0, cuts[mid]));
        candidate += suffix;
        if (measure(candidate) <= maxWidth) lo = mid;
        else hi = mid - 1;
    }
    if (lo == 0 && atLeastOne && cuts.size() > 1) lo = 1;
    return cuts[lo];
}

std::string_view trimEnd(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Greedy wrapping of one paragraph (no line breaks in it).
void wrapParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure, std::vector<std::string>& lines)
{
    std::string line;
    std::size_t i = 0;
    if (paragraph.empty()) {
        lines.emplace_back();
        return;
    }
    while (i < paragraph.size()) {
        std::size_t wordEnd = paragraph.find(' ', i);
        if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
        std::string_view word = paragraph.substr(i, wordEnd - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            i = wordEnd + 1;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
            continue; // the word starts the next line
        }
        // A word wider than a whole line: as much of it as fits, the rest goes on.
        const std::size_t take = fittingPrefix(word, maxWidth, "", measure, true);
        lines.emplace_back(word.substr(0, take));
        i += take;
    }
    if (!line.empty()) lines.push_back(std::move(line));
}
} // namespace

std::string truncateToWidth(std::string_view text, int maxWidth, std::string_view suffix, const MeasureText& measure)
{
    std::string_view start = trimEnd(text.substr(0, fittingPrefix(text, maxWidth, suffix, measure, false)));
    return std::string(start) + std::string(suffix);
}

std::vector<std::string> breakLines(std::string_view text, int maxWidth, int maxLines, const MeasureText& measure)
{
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    if (maxLines == 1) {
        std::string single(text);
        std::replace(single.begin(), single.end(), '\n', ' ');
        if (measure(single) <= maxWidth) lines.push_back(std::move(single));
        else lines.push_back(truncateToWidth(single, maxWidth, kEllipsis, measure));
        return lines;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        wrapParagraph(text.substr(start, end - start), maxWidth, measure, lines);
        start = end + 1;
    }
    if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) {
        lines.resize(static_cast<std::size_t>(maxLines));
        std::string& last = lines.back();
        // The space lets the whole line stay when it fits with the ellipsis.
        last = truncateToWidth(std::string(trimEnd(last)) + " ", maxWidth, kEllipsis, measure);
    }
    return lines;
}

} // namespace sdl
