#pragma once

#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum class ControlState { Normal = 0, Highlighted = 1, Selected = 2, Disabled = 3 };

// A view that tracks a finger and sends its actions when the finger lifts inside it
// (touch-up-inside). While the finger is down and near (within the platform's slop of 70
// points around it) it is highlighted. A disabled control takes no touches: hit testing passes
// over it.
class Control : public View {
public:
    Control() = default;
    explicit Control(const Rect& frame) : View(frame) {}

    std::string className() const override { return "Control"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isTracking() const { return tracking_; }
    // The state whose looks apply: disabled, else highlighted, else selected, else normal.
    ControlState state() const;

    // Touch-up-inside actions, run in the order added.
    void addAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
    void removeAllActions() { actions_.clear(); }
    std::size_t actionCount() const { return actions_.size(); }
    void sendActions();

    static constexpr float kTrackingSlop = 70;

    std::shared_ptr<View> hitTest(Point point) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void trackingCancelled() override;

    void describeForDriver(nlohmann::json& out) const override;

private:
    bool isNear(const Touch& touch) const;
    // Marks the control when its state (what it looks like) is no longer `before`.
    void stateChangedFrom(ControlState before);

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    std::vector<std::function<void()>> actions_;
};

} // namespace ui
