#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {

class View;

enum class TouchPhase { Began, Moved, Ended };

// One finger on the screen. It keeps the view it began on for its whole life, however far it
// moves; its locations are kept in window coordinates and converted on request.
class Touch {
public:
    Touch(std::shared_ptr<View> view, Point windowLocation)
        : view_(std::move(view)), location_(windowLocation), previous_(windowLocation)
    {
    }

    // The view the touch began on.
    const std::shared_ptr<View>& view() const { return view_; }
    TouchPhase phase() const { return phase_; }

    // The location in a view's coordinates; a null view gives window coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    template <class T>
    Point locationInView(const std::shared_ptr<T>& view) const
    {
        return locationInView(static_cast<const View*>(view.get()));
    }
    Point windowLocation() const { return location_; }

    // Used by the window as the finger moves.
    void moveTo(Point windowLocation, TouchPhase phase)
    {
        previous_ = location_;
        location_ = windowLocation;
        phase_ = phase;
    }

private:
    std::shared_ptr<View> view_;
    Point location_;
    Point previous_;
    TouchPhase phase_ = TouchPhase::Began;
};

} // namespace ui
