#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class AlertView;
class Button;
class Label;
class Window;

// What an alert's owner hears when a button is clicked: first `clickedButtonAtIndex`, then,
// once the alert is gone, `didDismissWithButtonIndex`.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
};

// A modal alert with a title, a message and buttons. Button indices: the cancel button is 0 and
// the other buttons follow from 1 in order; without a cancel button the first other button is
// 0. Shown, it is a view subtree on top of the key window (a dimmed backdrop over the whole
// window, a panel, the title and message labels and one button per title), so a backend draws
// it like any view and a tap on one of its buttons clicks it; while it shows, touches go to it
// alone. Several alerts stack, the newest on top. The delegate is not owned; the alert is kept
// alive while it shows.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);

    std::string className() const override { return "AlertView"; }

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    // -1 when the alert has no cancel button.
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    // Empty for an index that names no button.
    std::string buttonTitleAtIndex(int index) const;

    void show();
    bool isVisible() const;
    // Clicks the button of that index, as a tap on it does: the delegate's
    // clickedButtonAtIndex, then the alert goes away, then its didDismissWithButtonIndex.
    // Returns false (and does nothing) when the alert is not showing or has no such button.
    bool dismissWithClickedButtonIndex(int index);

    // The alerts that show, bottom to top.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    // Takes every alert away without telling a delegate (tests, end of a run).
    static void removeAllAlerts();
    // Alerts shown while no window was key (during launch) come up in the window made key.
    static void presentWaitingAlerts(Window& window);

    // The parts of the shown alert (empty before `show`).
    const std::shared_ptr<View>& panel() const { return panel_; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

    void describeForDriver(nlohmann::json& out) const override;

private:
    void build(const Rect& area);

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    bool hasCancel_;
    std::vector<std::string> buttonTitles_;

    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool dismissing_ = false;
};

} // namespace ui
