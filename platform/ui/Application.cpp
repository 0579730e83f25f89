/*
 * Moves the application through launch, background, foreground and termination, and passes events
 * to its delegate. The flags `launched_` and `terminated_` decide which lifecycle steps and
 * deliveries still take effect. Local notifications hang on one delayed check: a changed schedule,
 * a launch or a return to the foreground arms it for the next fire date, and after each run it
 * arms itself again. Delayed calls capture the bare `this` and are gathered in `pendingCalls_`, so
 * terminating or resetting cancels them together.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/DeviceToken.h"
#include "platform/ui/LaunchOptions.h"
#include "platform/ui/LocalNotificationSchedule.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kRemoteRegistrationDelay = 0.1;
// The schedule is looked at again at least this often, so a wall clock that jumps (a suspended
// machine, a changed time) delays a notification by no more than this.
constexpr double kLongestNotificationWait = 300.0;

std::string schemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}
} // namespace

const char* applicationStateName(ApplicationState state)
{
    switch (state) {
    case ApplicationState::Active: return "active";
    case ApplicationState::Inactive: return "inactive";
    case ApplicationState::Background: return "background";
    }
    return "inactive";
}

Application& Application::shared()
{
    static Application application;
    return application;
}

Application::Application() = default;
Application::~Application() = default;

std::shared_ptr<Window> Application::keyWindow() const
{
    if (auto window = Window::keyWindow()) return window;
    return delegate_ ? delegate_->window() : nullptr;
}

bool Application::canOpenURL(const std::string& url) const
{
    static constexpr const char* kSchemes[] = {"http", "https", "itms", "itms-apps"};
    const std::string scheme = schemeOf(url);
    const bool controlFree = std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
    return controlFree && std::find(std::begin(kSchemes), std::end(kSchemes), scheme) != std::end(kSchemes);
}

bool Application::openURL(const std::string& url)
{
    if (!canOpenURL(url)) {
        fnd::logf("Refusing to open URL '%s': only http, https, itms and itms-apps links are opened", url.c_str());
        return false;
    }
    fnd::logf("Opening URL '%s'", url.c_str());
    // Recorded before the opener runs, so a URL stays in the record even when the opener answers
    // false.
    openedURLs_.push_back(url);
    return urlOpener_ ? urlOpener_(url) : true;
}

void Application::registerForRemoteNotificationTypes(unsigned types)
{
    // The mask counts as enabled at once; a failed registration sets it back to none when the
    // answer comes.
    remoteTypes_ = types;
    pendingCalls_.add(
        fnd::RunLoop::main().performAfter(kRemoteRegistrationDelay, nullptr, [this] { answerRemoteRegistration(); }));
}

void Application::answerRemoteRegistration()
{
    if (!delegate_ || terminated_) return;
    if (!fnd::Settings::shared().boolean("push.enabled", true)) {
        remoteTypes_ = RemoteNotificationTypeNone;
        delegate_->didFailToRegisterForRemoteNotificationsWithError(
            *this, Error{"PushRegistration", 1, "push notifications are turned off (setting push.enabled)"});
        return;
    }
    const auto token = keptDeviceToken(fnd::dataDirectory());
    if (!token) {
        remoteTypes_ = RemoteNotificationTypeNone;
        delegate_->didFailToRegisterForRemoteNotificationsWithError(
            *this, Error{"PushRegistration", 2, "the device token cannot be kept in the data folder"});
        return;
    }
    delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, *token);
}

// Built on first use and built again when the data folder's path has changed, so a returned
// reference should not be kept across calls.
LocalNotificationSchedule& Application::schedule() const
{
    const auto file = fnd::dataDirectory() / LocalNotificationSchedule::kFileName;
    if (!schedule_ || schedule_->file() != file) schedule_ = std::make_unique<LocalNotificationSchedule>(file);
    return *schedule_;
}

void Application::scheduleLocalNotification(const LocalNotification& notification)
{
    schedule().add(notification);
    armLocalNotificationCheck();
}

void Application::cancelAllLocalNotifications()
{
    schedule().clear();
    armLocalNotificationCheck();
}

std::vector<LocalNotification> Application::scheduledLocalNotifications() const { return schedule().pending(); }

// Replaces the waiting check, so at most one is armed. A fire date 1000 s ahead is reached through
// checks at about 300, 600, 900 and 1000 s; a date already passed gives a delay of 0. Before
// launch nothing is armed, since `launch` does it.
void Application::armLocalNotificationCheck()
{
    localNotificationCheck_.cancel();
    if (!launched_ || terminated_) return;
    const auto next = schedule().nextFireDate();
    if (!next) return;
    const double delay = std::clamp(*next - fnd::timeIntervalSinceReferenceDate(), 0.0, kLongestNotificationWait);
    localNotificationCheck_ =
        fnd::RunLoop::main().performAfter(delay, nullptr, [this] { deliverDueLocalNotifications(); });
    // The same call is held twice: by its own handle for re-arming, and here so that `terminate`
    // and `reset` cancel it too.
    pendingCalls_.add(localNotificationCheck_);
}

// Entering the background leaves the check armed, so what falls due there is taken off the
// schedule here without reaching the delegate.
void Application::deliverDueLocalNotifications()
{
    if (state_ == ApplicationState::Background) {
        dropPassedLocalNotifications("while in the background");
    } else {
        for (const auto& notification : schedule().takeDue(fnd::timeIntervalSinceReferenceDate())) {
            if (delegate_) delegate_->didReceiveLocalNotification(*this, notification);
        }
    }
    armLocalNotificationCheck();
}

void Application::dropPassedLocalNotifications(const char* why)
{
    for (const auto& notification : schedule().takeDue(fnd::timeIntervalSinceReferenceDate())) {
        fnd::logf("Local notification \"%s\" fell due %s; dropped: %s", notification.alertBody.c_str(), why,
                  notification.userInfo->dump().c_str());
    }
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate)
{
    return launch(std::move(delegate), LaunchOptions{});
}

// Overdue notifications are dropped before the delegate runs, so one it schedules during launch
// with a past date is still delivered, by a check with delay 0. A false answer withholds the URL,
// yet the state still becomes active.
bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options)
{
    delegate_ = std::move(delegate);
    state_ = ApplicationState::Inactive;
    launched_ = true;
    terminated_ = false;
    dropPassedLocalNotifications("while the application was not running");
    bool answer = true;
    if (delegate_) {
        answer = delegate_->didFinishLaunchingWithOptions(*this, options.empty() ? nullptr : &options);
        if (answer && options.url) delegate_->openURL(*this, *options.url, options.sourceApplication);
    }
    state_ = ApplicationState::Active;
    armLocalNotificationCheck();
    return answer;
}

void Application::enterBackground()
{
    if (!launched_ || terminated_) return;
    state_ = ApplicationState::Background;
}

void Application::enterForeground()
{
    if (!launched_ || terminated_ || state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    // Catches what fell due since the last check, before the re-armed check could deliver it as if
    // it were new.
    dropPassedLocalNotifications("while in the background");
    if (delegate_) delegate_->willEnterForeground(*this);
    state_ = ApplicationState::Active;
    armLocalNotificationCheck();
}

void Application::terminate()
{
    if (!launched_ || terminated_) return;
    // The delegate is told while `terminated_` is still false; a check it arms by scheduling
    // something here is cancelled below.
    if (delegate_) delegate_->willTerminate(*this);
    terminated_ = true;
    state_ = ApplicationState::Background;
    pendingCalls_.cancelAll();
}

bool Application::deliverOpenURL(const std::string& url, const std::optional<std::string>& sourceApplication)
{
    if (!delegate_ || terminated_) return false;
    return delegate_->openURL(*this, url, sourceApplication);
}

void Application::deliverRemoteNotification(const nlohmann::json& payload)
{
    if (!delegate_ || terminated_) return;
    delegate_->didReceiveRemoteNotification(*this, payload);
}

void Application::reset()
{
    // Cancelled first, so a registration still waiting for its answer cannot reach a delegate set
    // later.
    pendingCalls_.cancelAll();
    delegate_.reset();
    openedURLs_.clear();
    urlOpener_ = nullptr;
    badgeNumber_ = 0;
    statusBarHidden_ = false;
    state_ = ApplicationState::Inactive;
    launched_ = false;
    terminated_ = false;
    remoteTypes_ = RemoteNotificationTypeNone;
    schedule_.reset();
}

} // namespace ui
