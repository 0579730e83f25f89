/*
 * Checks the Util helpers that give a button one title and one title colour for every control
 * state, and that shrink its title font when the title is longer than a limit. The font tests
 * start from a bold font of known size, call a helper and compare the label's point size
 * afterwards. One point goes for each UTF-16 unit over the limit, down to a floor of ten, counted
 * from the present font and the present state's title.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "util/Util.h"

namespace {

using ui::ControlState;

constexpr ControlState kStates[] = {ControlState::Normal, ControlState::Highlighted, ControlState::Selected,
                                    ControlState::Disabled};

std::shared_ptr<ui::Button> buttonWithFont(float pointSize)
{
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(pointSize));
    return button;
}

TEST(ButtonTitles, OneTitleAndOneColourForEveryState)
{
    auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    // Single states get other values first, so the loop below fails if a helper sets the normal
    // state alone and leaves these in place.
    button->setTitle("old", ControlState::Highlighted);
    button->setTitleColor(ui::Color::red(), ControlState::Disabled);
    Util::setButtonTitle(*button, "Play");
    Util::setButtonTitleColor(*button, ui::Color::yellow());
    for (const auto state : kStates) {
        EXPECT_EQ(button->titleForState(state), "Play");
        EXPECT_EQ(button->titleColorForState(state), ui::Color::yellow());
    }
}

TEST(ButtonTitles, LongTitlesShrinkTheFontByOnePointPerCharacterDownToTen)
{
    struct Case {
        float font;
        int maxChars;
        std::size_t length;
        float expected;
    };
    // With 20 points and a limit of 18, a title of 22 is 4 over and gives 16; 28 gives 10, and 30
    // stays at 10 instead of falling to 8. A shrunk size also loses its fraction: 15.7 with 2 over
    // gives 13, not 13.7, while a title exactly at its limit keeps 15.7.
    const Case cases[] = {
        {20, 18, 18, 20}, {20, 18, 19, 19}, {20, 18, 22, 16}, {20, 18, 28, 10},
        {20, 18, 30, 10}, {20, 18, 45, 10}, {15.7f, 17, 19, 13}, {15.7f, 17, 17, 15.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << " points, limit " << c.maxChars << ", " << c.length << " characters");
        auto button = buttonWithFont(c.font);
        Util::setButtonTitleAndAdjustFontSize(*button, std::string(c.length, 'W'), c.maxChars);
        EXPECT_EQ(button->currentTitle(), std::string(c.length, 'W'));
        EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), c.expected);
        EXPECT_TRUE(button->titleLabel()->font().bold); // the same font, only smaller
    }
}

TEST(ButtonTitles, TitleLengthIsCountedInUtf16Units)
{
    // 18 characters of two UTF-8 bytes each: 18 units, within the limit.
    std::string accented;
    for (int i = 0; i < 18; ++i) accented += "\xC3\xA9"; // é
    auto button = buttonWithFont(20);
    Util::setButtonTitleAndAdjustFontSize(*button, accented, 18);
    EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), 20);

    // 10 characters outside the basic plane: 20 units, two over the limit.
    std::string faces;
    for (int i = 0; i < 10; ++i) faces += "\xF0\x9F\x98\x80"; // U+1F600
    button = buttonWithFont(20);
    Util::setButtonTitleAndAdjustFontSize(*button, faces, 18);
    EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), 18);
}

TEST(ButtonTitles, ButtonWithoutTitleIsLeftAlone)
{
    auto button = buttonWithFont(20);
    // With a limit of 0, one character would already be over; no title means no excess, so the
    // font stays.
    Util::adjustButtonFontSize(*button, 0);
    EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), 20);
}

TEST(ButtonTitles, EachCallShrinksFromThePresentFont)
{
    auto button = buttonWithFont(20);
    Util::setButtonTitleAndAdjustFontSize(*button, std::string(22, 'x'), 18);
    // The helper does not remember the first size. The first call takes 20 to 16 for 4 units over,
    // and the second takes the same 4 off again, giving 12.
    Util::adjustButtonFontSize(*button, 18);
    EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), 12);
}

TEST(ButtonTitles, TheCurrentStatesTitleCounts)
{
    auto button = buttonWithFont(20);
    Util::setButtonTitle(*button, "short");
    button->setTitle(std::string(25, 'x'), ControlState::Disabled);
    Util::adjustButtonFontSize(*button, 18);
    // The button is still enabled, so "short" counts and the 25 characters kept for the disabled
    // state do not. Once it is disabled they are 7 over the limit, and 20 becomes 13.
    EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), 20);
    button->setEnabled(false);
    Util::adjustButtonFontSize(*button, 18);
    EXPECT_FLOAT_EQ(button->titleLabel()->font().pointSize(), 13);
}

} // namespace
