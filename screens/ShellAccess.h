#pragma once

#include <cstdint>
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

// What the application delegate offers the awards screen: the time of the last social post.
class LastPostTimeProvider {
public:
    virtual ~LastPostTimeProvider() = default;
    // Whole seconds since the reference date; 0 when nothing was ever posted.
    virtual std::int32_t getLastPostTime() const = 0;
};

// The delegate's time of the last social post; 0 when the delegate offers none.
std::int32_t lastPostTime();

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
