/*
 * Checks how text is broken into lines, with a made-up measure in place of a font so that the
 * results are the same on every machine. A table pins exact lines for single cases, and a sweep
 * over widths and line counts checks the limits that hold for ordinary text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/TextLayout.h"

namespace {

using Lines = std::vector<std::string>;

// Every character 10 pixels wide, the ellipsis as one character.
int measure(std::string_view text)
{
    int width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) width += 10;
    return width;
}

TEST(TextLayoutTest, BreaksLinesAsALabelShowsThem)
{
    struct Case {
        const char* what;
        const char* text;
        int width, lines;
        Lines expected;
    };
    // A line count of 0 sets no limit. The ellipsis has to fit as well: "Play the game" is 130
    // pixels wide, and "Play the" with its ellipsis is 90 of the 100 allowed.
    const Case cases[] = {
        {"fits on one line", "Play now", 100, 1, {"Play now"}},
        {"one line too long ends in an ellipsis", "Play the game", 100, 1, {"Play the\xE2\x80\xA6"}},
        {"one line turns line breaks into spaces", "Play\nnow", 100, 1, {"Play now"}},
        {"wraps at spaces", "one two three four", 90, 0, {"one two", "three", "four"}},
        {"keeps given line breaks and empty lines", "one\n\ntwo", 90, 0, {"one", "", "two"}},
        {"breaks a word wider than the line", "abcdefghijkl", 50, 0, {"abcde", "fghij", "kl"}},
        {"stops at the line count with an ellipsis", "one two three four", 90, 2, {"one two", "three\xE2\x80\xA6"}},
        {"a last line that fits keeps its words", "aa bb cc", 50, 2, {"aa bb", "cc"}},
        {"no text, no lines", "", 100, 0, {}},
        {"UTF-8 characters are never cut", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 30, 0, {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"a line narrower than one character still shows one", "abc", 5, 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sdl::breakLines(c.text, c.width, c.lines, measure), c.expected);
    }
}

TEST(TextLayoutTest, EveryLineFitsItsWidth)
{
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps on running far away";
    // The narrowest width holds three characters, so words such as "quick" must be split. No width
    // here is below one character, where a line may be wider than asked.
    for (int width : {30, 55, 80, 120, 200}) {
        for (int lines : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(width) + " px, " + std::to_string(lines) + " lines");
            const auto result = sdl::breakLines(text, width, lines, measure);
            ASSERT_FALSE(result.empty());
            if (lines > 0) {
                // Checked only for a positive count, as 0 would demand an empty result.
                EXPECT_LE(result.size(), static_cast<std::size_t>(lines));
            }
            for (const auto& line : result) EXPECT_LE(measure(line), width) << line;
        }
    }
}

} // namespace
