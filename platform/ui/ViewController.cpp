/*
 * Loads a controller's view when it is first asked for and shows one controller's view over
 * another's in a window. view() calls loadView, which stores a view from the layout file or a
 * plain one through setView, and then viewDidLoad. Presenting links the two controllers, strongly
 * from presenter to presented and weakly back; dismissing undoes this from whichever of the two it
 * is sent to.
 */
#include "platform/ui/ViewController.h"

#include <stdexcept>

#include "platform/ui/Binder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController(std::string layoutName) : layoutName_(std::move(layoutName)) {}

// The view's and the presented controller's links back to this one are weak: they lapse with it.
ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view()
{
    if (!view_) {
        loadView();
        // An overriding loadView may set no view; a plain one then stands in, so viewDidLoad can
        // call view() without loading again.
        if (!view_) setView(View::make());
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    auto self = sharedAs<ViewController>();
    if (view && !self) throw std::logic_error("a view controller takes a view only while a shared_ptr holds it");
    // The old view may belong to another controller by now, and that link then stays.
    if (view_ && view_->viewController() == self) view_->controller_.reset();
    view_ = std::move(view);
    if (view_) view_->controller_ = self;
}

void ViewController::loadView()
{
    if (layoutName_.empty()) {
        setView(View::make());
        return;
    }
    Binder binder;
    registerBindings(binder);
    setView(loadLayout(layoutName_, binder));
}

std::shared_ptr<Responder> ViewController::nextResponder() const
{
    return view_ ? view_->superview() : nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller || presented_) return;
    auto covered = view();
    auto shown = controller->view(); // loads it (and may throw) before anything changes
    presented_ = controller;
    controller->presenting_ = sharedAs<ViewController>();
    auto window = covered->window();
    if (!window) window = Window::keyWindow();
    viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    // With no window at all the links and appearance calls still happen, but nothing is shown.
    if (window) {
        shown->setFrame(window->bounds());
        window->addSubview(shown);
    }
    viewDidDisappear(animated);
    controller->viewDidAppear(animated);
}

void ViewController::dismissViewController(bool animated)
{
    // Sent to the presented controller, it dismisses itself through its presenter.
    if (!presented_) {
        if (auto presenting = presenting_.lock()) presenting->dismissViewController(animated);
        return;
    }
    // Unlinked before the callbacks, so viewWillAppear can already present another controller; the
    // local pointer keeps this one alive until its own callbacks have run.
    auto controller = std::move(presented_);
    presented_.reset();
    controller->presenting_.reset();
    controller->viewWillDisappear(animated);
    viewWillAppear(animated);
    if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
    controller->viewDidDisappear(animated);
    viewDidAppear(animated);
}

} // namespace ui
