/*
 * Sets a button's title and title colour alike for its four listed states, and shrinks the title's
 * font when the text is long.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "util/Utf16.h"
#include "util/Util.h"

namespace Util {

namespace {
constexpr ui::ControlState kTitleStates[] = {ui::ControlState::Normal, ui::ControlState::Highlighted,
                                             ui::ControlState::Selected, ui::ControlState::Disabled};
constexpr long long kSmallestFontSize = 10;
} // namespace

void setButtonTitle(ui::Button& button, const std::string& title)
{
    for (const auto state : kTitleStates) button.setTitle(title, state);
}

void setButtonTitleColor(ui::Button& button, const ui::Color& color)
{
    for (const auto state : kTitleStates) button.setTitleColor(color, state);
}

void adjustButtonFontSize(ui::Button& button, int maxChars)
{
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two.
    const auto length = static_cast<long long>(Utf16::fromUtf8Lossy(button.currentTitle()).size());
    if (length <= maxChars) return;
    auto& label = *button.titleLabel();
    const ui::Font font = label.font();
    const auto whole = static_cast<long long>(std::trunc(font.pointSize()));
    // One point less for each unit over the limit, but not below 10. At 24.5 points, 14 units
    // against a limit of 10 give 24 + 10 - 14 = 20.
    const long long size = std::max(whole + maxChars - length, kSmallestFontSize);
    label.setFont(font.fontWithSize(static_cast<float>(size)));
}

void setButtonTitleAndAdjustFontSize(ui::Button& button, const std::string& title, int maxChars)
{
    // The title goes first, since the adjustment measures the button's current title.
    setButtonTitle(button, title);
    adjustButtonFontSize(button, maxChars);
}

} // namespace Util
