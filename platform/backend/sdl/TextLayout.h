#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

// Width of a text in pixels, as the font draws it.
using MeasureText = std::function<int(std::string_view text)>;

// Breaks a label's text into the lines it shows within `maxWidth` pixels. `maxLines` 1 gives
// one line (line breaks become spaces); more, or 0 for no limit, wraps at spaces (a word wider
// than the line is broken between characters) and keeps the given line breaks. A text that
// does not fit the lines ends its last line with an ellipsis, which also fits.
std::vector<std::string> breakLines(std::string_view text, int maxWidth, int maxLines, const MeasureText& measure);

// The longest start of `text`, cut between UTF-8 characters, that is at most `maxWidth` wide
// with `suffix` appended; that start and the suffix.
std::string truncateToWidth(std::string_view text, int maxWidth, std::string_view suffix, const MeasureText& measure);

} // namespace sdl
