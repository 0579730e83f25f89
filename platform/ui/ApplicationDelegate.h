#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ui {

class Application;
struct LaunchOptions;
struct LocalNotification;
class Window;

// A failure reported by the platform, such as a refused push registration.
struct Error {
    std::string domain;
    long code = 0;
    std::string description;
    std::string text() const { return domain + " " + std::to_string(code) + ": " + description; }
};

// What the application tells its delegate. Every call arrives on the main thread; each has a
// default that does nothing, so a delegate overrides only what it handles.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The application has started; `options` is null for a plain start. Answer true.
    virtual bool didFinishLaunchingWithOptions(Application& application, const LaunchOptions* options) { return true; }
    // The application comes back to the foreground.
    virtual void willEnterForeground(Application& application) {}
    // The process is about to end.
    virtual void willTerminate(Application& application) {}
    // Asked to open a URL; `sourceApplication` is who asked, when known. Answer whether it was handled.
    virtual bool openURL(Application& application, const std::string& url, const std::optional<std::string>& sourceApplication)
    {
        return false;
    }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application& application,
                                                                  const std::vector<std::uint8_t>& deviceToken)
    {
    }
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application& application, const Error& error) {}
    // A remote notification arrived while the application runs (payload: a JSON object).
    virtual void didReceiveRemoteNotification(Application& application, const nlohmann::json& payload) {}
    // A local notification's fire date passed while the application runs.
    virtual void didReceiveLocalNotification(Application& application, const LocalNotification& notification) {}

    // The delegate's window, when it has one (the application's window outlet).
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

// Delegate classes by name, so the entry point can name the delegate's class.
using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;
void registerDelegateClass(std::string name, DelegateFactory factory);
// A new delegate of the class registered under `name`, or null when none is.
std::shared_ptr<ApplicationDelegate> makeDelegate(std::string_view name);
bool isDelegateClassRegistered(std::string_view name);

// Registers T (once) under its `kClassName` and answers that name, so the entry point takes
// the name from the class itself: `applicationMain(argc, argv, delegateClassName<T>())`.
template <class T>
const std::string& delegateClassName()
{
    static const std::string name = [] {
        registerDelegateClass(T::kClassName, [] { return std::make_shared<T>(); });
        return std::string(T::kClassName);
    }();
    return name;
}

} // namespace ui
