#pragma once

#include <memory>
#include <string>

#include "platform/ui/Responder.h"

namespace ui {

class Binder;
class View;

enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

// A controller of one screen's view. The view loads on first access: the layout file named at
// construction is read, the outlets and actions that `registerBindings` declares are bound, then
// `viewDidLoad` runs. The appearance calls are sent by whoever moves the view in or out.
// Controllers are held by std::shared_ptr (a view or a presented controller links back to its
// controller weakly, so a controller that no shared pointer holds cannot take a view); the view
// is not to be asked for in a constructor (the subclass's `registerBindings` would not run yet).
class ViewController : public Responder {
public:
    explicit ViewController(std::string layoutName = "");
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::string& layoutName() const { return layoutName_; }

    // The view, loaded on first access.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Throws std::logic_error when no shared pointer holds this controller (the view could not
    // link back to it).
    void setView(std::shared_ptr<View> view);

    // Makes the view: the layout file when the controller has a layout name, else a plain view.
    // A broken layout file throws fnd::ResourceError naming the file and the place in it.
    virtual void loadView();
    // Declares the outlets and actions this controller takes from its layout file.
    virtual void registerBindings(Binder& binder) {}
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void didReceiveMemoryWarning() {}
    // The screens turn with the device only to the upright portrait orientation.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation)
    {
        return orientation == InterfaceOrientation::Portrait;
    }

    // Full-screen presentation over this controller (a full-screen ad, an ad's own screen):
    // this controller gets viewWillDisappear and viewDidDisappear; the presented view covers
    // the window. Dismissing takes it away and sends this controller viewWillAppear and
    // viewDidAppear. Presenting while something is presented does nothing.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated = false);
    void dismissViewController(bool animated = false);
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    // The controller presenting this one, or null (also once that controller has gone).
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

    // A controller's touches go on to its view's superview.
    std::shared_ptr<Responder> nextResponder() const override;

private:
    std::string layoutName_;
    std::shared_ptr<View> view_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
};

} // namespace ui
