#pragma once

#include <memory>

namespace ui {

class Touch;

// Something that can take touches: views and view controllers. A touch a responder does not
// handle goes on to its next responder (a view's controller, else its superview; a controller's
// view's superview), so it reaches the nearest ancestor that takes it.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder() = default;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);

    // This object as a shared pointer of one of its classes (null when it is not one, or is not
    // held by a shared pointer).
    template <class T>
    std::shared_ptr<T> sharedAs()
    {
        auto self = weak_from_this().lock();
        return std::dynamic_pointer_cast<T>(self);
    }
    template <class T>
    std::weak_ptr<T> weakAs()
    {
        return sharedAs<T>();
    }
};

} // namespace ui
