#pragma once

#include <memory>

namespace kit {
class AppFinder;
}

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

// What the application delegate offers the menu: the more-games finder made at launch.
class AppFinderProvider {
public:
    virtual ~AppFinderProvider() = default;
    virtual std::shared_ptr<kit::AppFinder> appFinder() const = 0;
};

// The application delegate's more-games finder, or null (before launch, or when the delegate
// offers none).
std::shared_ptr<kit::AppFinder> sharedAppFinder();

} // namespace screens
