/*
 * Builds alert panels, shows them as modal views of a window and reports the chosen button to a
 * delegate. `show` lays the panel out, adds the alert to a shared list and hands it to the key
 * window; with no key window it waits in the list until `presentWaitingAlerts` finds it one. A
 * button press ends in `dismissWithClickedButtonIndex`, which calls the delegate before and after
 * taking the alert down. The list, not the view tree, decides whether an alert is visible.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The list shares ownership, so a shown alert stays alive even when its creator keeps no pointer
// to it. It holds the alerts in the order shown.
std::vector<std::shared_ptr<AlertView>>& shown()
{
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

constexpr float kPanelWidth = 280;
constexpr float kMargin = 15;
constexpr float kButtonHeight = 40;

// Lines a text needs when wrapped at word boundaries, each character taken at 0.6 of the font
// size (a generous average for the sans-serif faces the backends draw with, so nothing is cut).
int estimatedLines(const std::string& text, float fontSize, float width)
{
    if (text.empty()) return 0;
    const float charWidth = fontSize * 0.6f;
    // At least 1, as the code below divides by it. A 250 point line holds 24 characters at size 17
    // (250 / 10.2) and 27 at size 15 (250 / 9).
    const std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(width / charWidth));
    int lines = 0;
    std::size_t start = 0;
    // `<=` lets a text that ends in a newline count its empty last line: "a\n" gives 2.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Greedy wrap of one paragraph: a word that does not fit starts a new line.
        std::size_t used = 0;
        // An empty paragraph still takes one line.
        int paragraphLines = 1;
        std::size_t pos = start;
        while (pos < end) {
            std::size_t wordEnd = text.find(' ', pos);
            if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
            std::size_t word = wordEnd - pos;
            // UTF-8 continuation bytes do not count as characters.
            for (std::size_t i = pos; i < wordEnd; ++i)
                if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --word;
            // The 1 is the space before the word, needed only when the line already holds
            // something.
            const std::size_t needed = used == 0 ? word : used + 1 + word;
            if (needed <= perLine) {
                used = needed;
            } else {
                // On an empty line the word begins where it is, and that line is already counted.
                paragraphLines += used == 0 ? 0 : 1;
                // A word longer than a line is broken. With 24 to a line, 50 characters add (50 -
                // 1) / 24 = 2 lines and leave 49 % 24 + 1 = 2 characters on the last; the minus 1
                // keeps a word of exactly 48 from adding an empty line.
                paragraphLines += static_cast<int>(word > perLine ? (word - 1) / perLine : 0);
                used = word > perLine ? (word - 1) % perLine + 1 : word;
            }
            pos = wordEnd + 1;
        }
        lines += paragraphLines;
        start = end + 1;
    }
    return lines;
}

} // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)),
      hasCancel_(cancelButtonTitle.has_value())
{
    // The cancel title goes in first, so it has index 0 whenever there is one; the row order in
    // `build` relies on this.
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
    for (auto& other : otherButtonTitles) buttonTitles_.push_back(std::move(other));
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void AlertView::build(const Rect& area)
{
    // Can run again on the same alert, as for one that waited for a window, so the old panel goes
    // first. The loop walks a copy because each removal changes the list of subviews.
    for (auto sub : std::vector(subviews())) sub->removeFromSuperview();
    buttons_.clear();
    setFrame(area);
    setBackgroundColor({0, 0, 0, 0.4f});

    const float inner = kPanelWidth - 2 * kMargin;
    float y = kMargin;
    // The height of 10 is provisional; the real one is known only after the buttons are placed.
    panel_ = View::make(Rect{0, 0, kPanelWidth, 10});
    panel_->setBackgroundColor({0.1f, 0.15f, 0.35f, 0.95f});
    if (!title_.empty()) {
        titleLabel_ = View::make<Label>(Rect{kMargin, y, inner, 22});
        titleLabel_->setText(title_);
        titleLabel_->setFont(Font::boldSystemFont(17));
        titleLabel_->setTextColor(Color::white());
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setNumberOfLines(0);
        const int lines = estimatedLines(title_, 17, inner);
        titleLabel_->setFrame({kMargin, y, inner, 22.0f * static_cast<float>(lines)});
        panel_->addSubview(titleLabel_);
        y += 22.0f * static_cast<float>(lines) + 8;
    }
    if (!message_.empty()) {
        const int lines = estimatedLines(message_, 15, inner);
        messageLabel_ = View::make<Label>(Rect{kMargin, y, inner, 19.0f * static_cast<float>(lines)});
        messageLabel_->setText(message_);
        messageLabel_->setFont(Font::systemFont(15));
        messageLabel_->setTextColor(Color::white());
        messageLabel_->setTextAlignment(TextAlignment::Center);
        messageLabel_->setNumberOfLines(0);
        panel_->addSubview(messageLabel_);
        y += 19.0f * static_cast<float>(lines) + 8;
    }
    y += 4;

    // Two buttons side by side (the cancel button on the left), else one per row with the
    // cancel button last.
    const int count = numberOfButtons();
    // Indexed by button, not by row, so that button 0 can stand last while its index stays the
    // same.
    std::vector<Rect> places(static_cast<std::size_t>(count));
    if (count == 2) {
        // (250 - 10) / 2 = 120, so the second button starts at 145 and ends at 265, one margin
        // short of the panel's edge.
        const float w = (inner - 10) / 2;
        places[0] = {kMargin, y, w, kButtonHeight};
        places[1] = {kMargin + w + 10, y, w, kButtonHeight};
        y += kButtonHeight + kMargin;
    } else {
        std::vector<int> order;
        // Three buttons with a cancel give the order 1, 2, 0.
        for (int i = hasCancel_ ? 1 : 0; i < count; ++i) order.push_back(i);
        if (hasCancel_) order.push_back(0);
        for (int i : order) {
            places[static_cast<std::size_t>(i)] = {kMargin, y, inner, kButtonHeight};
            y += kButtonHeight + 8;
        }
        // The last row left a gap of 8 below it; this makes it a full margin.
        y += kMargin - 8;
    }
    // Weak because the alert owns its buttons and they own their actions; a shared pointer held
    // there would form a cycle and the alert would never be freed.
    std::weak_ptr<AlertView> weakSelf = sharedAs<AlertView>();
    for (int i = 0; i < count; ++i) {
        auto button = View::make<Button>(places[static_cast<std::size_t>(i)]);
        button->setTitle(buttonTitles_[static_cast<std::size_t>(i)], ControlState::Normal);
        button->titleLabel()->setFont(i == cancelButtonIndex() ? Font::boldSystemFont(17) : Font::systemFont(17));
        button->setBackgroundColor({0.3f, 0.4f, 0.7f, 1});
        button->setShowsTouchWhenHighlighted(true);
        button->setTag(i);
        button->addAction([weakSelf, i] {
            if (auto self = weakSelf.lock()) self->dismissWithClickedButtonIndex(i);
        });
        panel_->addSubview(button);
        buttons_.push_back(button);
    }
    // By now `y` is the full height of the content with its bottom margin. A panel taller than the
    // area is held at the top, so its title stays in view.
    panel_->setFrame({(area.size.width - kPanelWidth) / 2, std::max(0.0f, (area.size.height - y) / 2), kPanelWidth, y});
    addSubview(panel_);
}

void AlertView::show()
{
    if (isVisible()) return;
    auto self = sharedAs<AlertView>();
    if (!self) return;
    auto window = Window::keyWindow();
    // The fallback size serves only until `presentWaitingAlerts` builds the alert anew for a real
    // window.
    build(window ? window->bounds() : Rect{0, 0, 320, 480});
    // Listed before the window gets it, so `isVisible` is already true during `addModalView`.
    shown().push_back(self);
    if (window) window->addModalView(self);
}

bool AlertView::isVisible() const
{
    const auto& alerts = shown();
    return std::any_of(alerts.begin(), alerts.end(), [&](const auto& a) { return a.get() == this; });
}

bool AlertView::dismissWithClickedButtonIndex(int index)
{
    // `dismissing_` turns away a second dismissal made from inside `clickedButtonAtIndex`, when
    // the alert is still listed.
    if (dismissing_ || !isVisible() || index < 0 || index >= numberOfButtons()) return false;
    auto self = sharedAs<AlertView>(); // alive to the end, whatever the delegate does
    dismissing_ = true;
    if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
    // Does nothing if the delegate has already emptied the list through `removeAllAlerts`.
    std::erase(shown(), self);
    if (auto window = std::dynamic_pointer_cast<Window>(superview())) window->removeModalView(this);
    else removeFromSuperview();
    // Cleared before the last callback, by which time the alert is off the list, so the delegate
    // can show the same alert again from there. The delegate is fetched anew since the first
    // callback may have ended its life.
    dismissing_ = false;
    if (auto d = delegate()) d->didDismissWithButtonIndex(*this, index);
    return true;
}

// Returns a copy, so a caller may dismiss alerts while going through it.
std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shown(); }

// Takes the alerts down without telling their delegates.
void AlertView::removeAllAlerts()
{
    auto alerts = std::move(shown());
    // A moved-from vector has no specified content, so it is emptied explicitly, and before the
    // views go.
    shown().clear();
    for (auto& alert : alerts) {
        if (auto window = std::dynamic_pointer_cast<Window>(alert->superview())) window->removeModalView(alert.get());
        else alert->removeFromSuperview();
    }
}

void AlertView::presentWaitingAlerts(Window& window)
{
    // Walks a copy, so a change to the list on the way cannot upset the loop. Alerts with a
    // superview are already on show and keep their panel.
    for (const auto& alert : std::vector(shown())) {
        if (alert->superview()) continue;
        alert->build(window.bounds());
        window.addModalView(alert);
    }
}

void AlertView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["title"] = title_;
    out["message"] = message_;
    out["buttons"] = buttonTitles_;
    out["cancelButtonIndex"] = cancelButtonIndex();
}

} // namespace ui
