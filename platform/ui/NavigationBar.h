#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace ui {

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

// A titled button of a navigation bar; its action runs when it is tapped.
class BarButtonItem {
public:
    BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> action)
        : title_(std::move(title)), style_(style), action_(std::move(action))
    {
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    BarButtonItemStyle style() const { return style_; }
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(const Color& color) { tint_ = color; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void trigger() const
    {
        if (auto action = action_) action();
    }

private:
    std::string title_;
    BarButtonItemStyle style_;
    std::function<void()> action_;
    std::optional<Color> tint_;
};

// What a navigation bar shows: a title and a left button.
class NavigationItem {
public:
    explicit NavigationItem(std::string title = "") : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false) { left_ = std::move(item); }

private:
    std::string title_;
    std::shared_ptr<BarButtonItem> left_;
};

// A bar along the top of a screen showing its top item's title and left button. A tap that
// begins and ends on the left button runs the button's action.
class NavigationBar : public View {
public:
    NavigationBar() = default;
    explicit NavigationBar(const Rect& frame) : View(frame) {}

    std::string className() const override { return "NavigationBar"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void pushNavigationItem(std::shared_ptr<NavigationItem> item)
    {
        items_.push_back(std::move(item));
        setNeedsDisplay();
    }
    std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(const Color& color) { setDrawn(tint_, color); }

    // Where the top item's left button is drawn and tapped, in the bar's coordinates (empty
    // when there is none).
    Rect leftItemFrame() const;
    bool isLeftItemPressed() const { return pressed_; }

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void trackingCancelled() override
    {
        tracking_ = false;
        setDrawn(pressed_, false);
    }

    void drawContent(Canvas& canvas) const override;
    void describeForDriver(nlohmann::json& out) const override;

private:
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::optional<Color> tint_;
    bool tracking_ = false;
    bool pressed_ = false;
};

} // namespace ui
