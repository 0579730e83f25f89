#pragma once

#include "platform/ui/View.h"

namespace ui {

// A view whose content, larger than itself, the finger drags. The content offset is the origin
// of its bounds; a drag keeps it between 0 and the content size less the view's size. Touches
// on content views that do not take them themselves reach the scroll view and drag it.
class ScrollView : public View {
public:
    ScrollView() { setClipsToBounds(true); }
    explicit ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

    std::string className() const override { return "ScrollView"; }
    // How layout files name the class and which of their properties it takes.
    static const layout::ClassInfo& layoutClass();

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset) { setBounds({offset, bounds().size}); }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }
    // Moves the content offset by `delta` points, kept within the content as a drag keeps it
    // (a mouse wheel). Answers whether the offset changed.
    bool scrollBy(Point delta);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void trackingCancelled() override { dragging_ = false; }

    void describeForDriver(nlohmann::json& out) const override;

private:
    Point clamped(Point offset) const;

    Size contentSize_;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    Point dragStartLocation_;
};

} // namespace ui
