/*
 * Builds the menu and the recipes for its screens at launch, then passes platform events on to the
 * notification, push, link and session services. The menu keeps a factory for each screen, and a
 * factory runs only when its screen is wanted, so the links it hands over are resolved at that
 * moment. Launch and return to the foreground meet in appLaunched, which needs the menu and the
 * finder already in place. The time of the last post is read here from the user defaults, where
 * the posting code stores it.
 */
#include "app/TavrelAppDelegate.h"

#include <nlohmann/json.hpp>

#include "game/MainViewController.h"
#include "kit/promo/AppFinder.h"
#include "kit/promo/AppRatingSolicitor.h"
#include "kit/social/NotificationManager.h"
#include "kit/social/ParseManager.h"
#include "kit/social/URLLauncher.h"
#include "platform/clients/push/Backend.h"
#include "platform/clients/social/Session.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Window.h"
#include "screens/AwardsViewController.h"
#include "screens/HelpViewController.h"
#include "screens/RootViewController.h"
#include "screens/ScoresViewController.h"
#include "screens/SelectViewController.h"
#include "util/TextNumbers.h"
#include "util/Util.h"

namespace app {

namespace {

// JSON text for the log; text that is not UTF-8 is shown with replacement characters.
std::string logText(const nlohmann::json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Bytes as the platform describes a data object: "<" hexadecimal in groups of four bytes ">".
std::string dataDescription(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "<";
    // A space goes in before every fourth byte except the first, so 01 ab ff 00 10 gives
    // "<01abff00 10>" and an empty token gives "<>".
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        // High half first, then the low half. The bytes are unsigned, so both indexes stay within
        // 0 to 15: 0xab gives 10 and 11, the letters a and b.
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    out += '>';
    return out;
}

} // namespace

TavrelAppDelegate::TavrelAppDelegate() = default;

TavrelAppDelegate::~TavrelAppDelegate() = default;

std::shared_ptr<TavrelAppDelegate> TavrelAppDelegate::shared()
{
    return ui::Application::shared().delegateAs<TavrelAppDelegate>();
}

// Must run before anything touches window_ or rootVC_, which the launch dereferences without a
// check. It also needs the delegate to be held by a shared pointer already, because weak_from_this
// gives an empty link otherwise.
void TavrelAppDelegate::loadMainLayout()
{
    ui::Binder binder;
    // The layout's "window" object reaches window_ through this outlet, so the outlet has to be
    // registered before the layout is loaded.
    binder.outlet("window", window_);
    ui::loadLayout(Util::getNibName(Util::isIPhone5() ? "MainWindow-568h" : "MainWindow"), binder);
    rootVC_ = std::make_shared<screens::RootViewController>();
    // The menu owns its screens and the delegate outlives the menu: the screens' links are weak.
    const std::weak_ptr<screens::RootViewController> menu = rootVC_;
    // Typed as Posting, so the game screen sees only the posting and full-edition operations of
    // the delegate.
    const std::weak_ptr<game::Posting> posting = weak_from_this();
    // The device kind holds for the whole run.
    rootVC_->setScreenFactory(screens::ScreenId::Game, [parameters = game::GameParameters::current(), menu, posting](
                                                           const std::string& layoutName) {
        // Both links are locked when the screen is made, not when the factory is set. If the menu
        // is gone by then, lock gives null and the screen gets empty links instead of dangling
        // ones.
        return std::make_shared<game::MainViewController>(
            layoutName, parameters, game::GameCollaborators::of(menu.lock(), posting.lock()));
    });
    // The other screens get only the menu's services they use.
    rootVC_->setScreenFactory(screens::ScreenId::Help, [menu](const std::string& layoutName) {
        using Links = screens::HelpViewController::Collaborators;
        // One menu object fills several links, each typed for a single service. Capturing it
        // weakly matters because the menu stores this factory: a shared capture would make the
        // menu keep itself alive.
        return std::make_shared<screens::HelpViewController>(layoutName, Links{.sounds = menu, .switcher = menu});
    });
    const std::weak_ptr<TavrelAppDelegate> self = weak_from_this();
    // Handed over as a function, not a number, so each call reads the stored time again and a post
    // sent after the screen was made is seen. A delegate that is gone reads as 0, the same as no
    // post yet.
    const auto lastPostTime = [self] {
        const auto delegate = self.lock();
        return delegate ? delegate->getLastPostTime() : 0;
    };
    rootVC_->setScreenFactory(screens::ScreenId::Awards, [menu, lastPostTime](const std::string& layoutName) {
        using Links = screens::AwardsViewController::Collaborators;
        return std::make_shared<screens::AwardsViewController>(
            layoutName, Links{.record = menu, .lastPostTime = lastPostTime, .sounds = menu, .switcher = menu});
    });
    // The selection screen changes the theme through this function alone and needs no link to the
    // whole menu. With the menu gone, a choice does nothing.
    const auto chooseTheme = [menu](std::int32_t theme) {
        if (const auto alive = menu.lock()) alive->setThemeIdx(theme);
    };
    rootVC_->setScreenFactory(screens::ScreenId::Select, [menu, chooseTheme](const std::string& layoutName) {
        using Links = screens::SelectViewController::Collaborators;
        return std::make_shared<screens::SelectViewController>(
            layoutName, Links{.record = menu, .sounds = menu, .switcher = menu, .chooseTheme = chooseTheme});
    });
    rootVC_->setScreenFactory(screens::ScreenId::Scores, [menu](const std::string& layoutName) {
        using Links = screens::ScoresViewController::Collaborators;
        return std::make_shared<screens::ScoresViewController>(layoutName,
                                                               Links{.record = menu, .sounds = menu, .switcher = menu});
    });
}

bool TavrelAppDelegate::didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions* options)
{
    // Nothing of the push backend is used before its keys are set.
    const auto& settings = fnd::Settings::shared();
    push::Backend::setApplicationId(settings.string("backend.applicationId"), settings.string("backend.clientKey"));
    loadMainLayout();

    // Held in a member, so the solicitor outlives this method. It takes the store id of the lite
    // edition, while getFullVersionAppLink uses that of the full one.
    appRatingSolicitor_ = std::make_shared<kit::AppRatingSolicitor>(
        fnd::Settings::shared().string("store.id.lite"), fnd::localized("ApplicationTitle"), kInternalAppName,
        kSolicitRatingAtCount);
    appRatingSolicitor_->solicitRatingIfNecessary();

    // Before the menu's view loads: the menu adds the finder to itself.
    const bool tablet = Util::isIPad();
    const ui::Rect screen{0, 0, static_cast<float>(Util::getFrameWidth()), static_cast<float>(Util::getFrameHeight())};
    appFinder_ = kit::AppFinder::create(screen, tablet ? ui::Point{80, 40} : ui::Point{10, 5}, kFinderInternalAppName,
                                        kFinderNagCount);
    // A tablet shows the finder at twice its size in both directions.
    if (tablet) appFinder_->setTransform(ui::Transform::makeScale(2, 2));
    rootVC_->setAppFinder(appFinder_);

    // The menu's set-up runs as its view loads: record, sounds, ads, finder, login button,
    // attract sounds.
    window_->addSubview(rootVC_->view());
    window_->makeKeyAndVisible();
    kit::NotificationManager::shared()->processNotificationFromLaunchOptions(options);
    // Comes after the menu and the finder are set: without the menu appLaunched stops before the
    // gift and the reminders, and without the finder the 60-day reminder is left out.
    appLaunched();
    return true;
}

// A return to the foreground counts as an arrival of its own, so the gift is checked and the
// reminders are rebuilt without a new launch.
void TavrelAppDelegate::willEnterForeground(ui::Application&) { appLaunched(); }

void TavrelAppDelegate::willTerminate(ui::Application&) { social::Session::activeSession()->close(); }

bool TavrelAppDelegate::openURL(ui::Application&, const std::string& url, const std::optional<std::string>& sourceApplication)
{
    return kit::URLLauncher::openURL(url, sourceApplication);
}

void TavrelAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                         const std::vector<std::uint8_t>& deviceToken)
{
    // The log gets the readable form, the subscription rules get the raw bytes.
    fnd::logf("Did register for push notifications with dev token: %s", dataDescription(deviceToken).c_str());
    kit::ParseManager::processChannelSubscriptionRulesWithDeviceTokenData(deviceToken);
}

void TavrelAppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const ui::Error& error)
{
    fnd::logf("Error in push notification registration. Error: %s", error.text().c_str());
}

void TavrelAppDelegate::didReceiveRemoteNotification(ui::Application&, const nlohmann::json& payload)
{
    // logText keeps a payload with broken UTF-8 from throwing here, as a plain dump() would, which
    // would stop the notification before it reached the manager.
    fnd::logf("app did receive remote notification: %s", logText(payload).c_str());
    kit::NotificationManager::shared()->processRemoteNotification(payload);
}

void TavrelAppDelegate::didReceiveLocalNotification(ui::Application&, const ui::LocalNotification& notification)
{
    fnd::logf("app did receive local notification: %s", logText(*notification.userInfo).c_str());
    kit::NotificationManager::shared()->processLocalNotification(notification);
}

// The value is stored as text by saveLastPostTime, hence the string read and the conversion. The 0
// for nothing stored makes the last post look as old as the reference date, so the six-hour gate
// lets a first stock message through.
std::int32_t TavrelAppDelegate::getLastPostTime() const
{
    const auto stored = fnd::UserDefaults::standard().stringForKey("lastPostTime");
    return stored ? TextNumbers::intValue(*stored) : 0;
}

// The 40-day reminder and getFullVersionApp both take their link from here, so they lead to the
// same page.
std::string TavrelAppDelegate::getFullVersionAppLink() const
{
    return Util::getAppStoreLink(fnd::Settings::shared().string("store.id.full"));
}

void TavrelAppDelegate::getFullVersionApp() const { ui::Application::shared().openURL(getFullVersionAppLink()); }

void TavrelAppDelegate::showNetworkFailureAlertView() const
{
    // The empty delegate and the empty list of further buttons make this a plain message: no code
    // here is told when the player dismisses it.
    auto alert = std::make_shared<ui::AlertView>(fnd::localized("NetworkFailureTitle"), fnd::localized("NetworkFailureMsg"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), fnd::localized("DismissAlert"),
                                                 std::vector<std::string>{});
    alert->show();
}

} // namespace app
