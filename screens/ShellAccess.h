#pragma once

#include <memory>

namespace screens {

class RootViewController;

// What the application delegate offers the screens: the one menu controller of the run.
class RootViewControllerProvider {
public:
    virtual ~RootViewControllerProvider() = default;
    virtual std::shared_ptr<RootViewController> rootViewController() const = 0;
};

// The menu controller of the application's delegate, or null (before launch, or when the
// delegate offers none). Asked afresh at every call; callers do nothing when it is null.
std::shared_ptr<RootViewController> sharedRootVC();

} // namespace screens
