/*
 * Builds the main menu and answers its buttons. Loading the view reads the player record first,
 * then fills labels and buttons from it, creates the sounds, sets up the ads and finally starts
 * the attract timer. The button handlers mostly play the click and hand a screen id to toggleView.
 * The record is shared by the sound switch, the sound buttons' faces and every sound played.
 */
#include "screens/RootViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "kit/social/FacebookManager.h"
#include "platform/clients/ads/MobFox.h"
#include "kit/promo/AppFinder.h"
#include "screens/BottomBannerAdDelegate.h"
#include "screens/SocialLoginButton.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr int kTitleMaxChars = 18;
constexpr std::int32_t kFirstPlayTimeInterval = 900;
constexpr double kBalloonTime = 15.0;
// Presses of Play that show the help first.
constexpr long kIntroPresses = 10;
constexpr const char* kIntroCountKey = "show_intro_count";

// Picks only between the tall and the ordinary phone layout; the name then passes through
// Util::getNibName.
std::string menuLayoutName()
{
    return Util::getNibName(Util::isIPhone5() ? "RootViewController-568h" : "RootViewController");
}

} // namespace

RootViewController::RootViewController() : RootViewController(menuLayoutName()) {}

RootViewController::RootViewController(std::string layoutName) : kit::AdViewController(std::move(layoutName)) {}

// The timer goes first, so no tick asks for a sound whose id has been disposed. The bottom banner
// exists only where initializeBottomAd ran or one was set, hence the null check before its
// superview is asked for.
RootViewController::~RootViewController()
{
    stopTimer();
    for (const auto id : sounds_) media::disposeSystemSound(id);
    if (bottomBannerAd_ && bottomBannerAd_->superview()) bottomBannerAd_->removeFromSuperview();
    bottomBannerAd_.reset();
}

void RootViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("playLabel", playLabel_);
    binder.outlet("scoresBtn", scoresBtn_);
    binder.outlet("awardsBtn", awardsBtn_);
    binder.outlet("moreGamesBtn", moreGamesBtn_);
    binder.outlet("logoutBtn", logoutBtn_);
    binder.outlet("soundOnBtn", soundOnBtn_);
    binder.outlet("soundOffBtn", soundOffBtn_);
    binder.outlet("socialDistroLabel", socialDistroLabel_);
    binder.outlet("socialDistroBalloon", socialDistroBalloon_);
    binder.action("playBtnClicked", [this] { playBtnClicked(); });
    binder.action("scoresBtnClicked", [this] { scoresBtnClicked(); });
    binder.action("awardsBtnClicked", [this] { awardsBtnClicked(); });
    binder.action("helpBtnClicked", [this] { helpBtnClicked(); });
    binder.action("moreGamesBtnClicked", [this] { moreGamesBtnClicked(); });
    binder.action("soundOnOffBtnClicked", [this] { soundOnOffBtnClicked(); });
}

void RootViewController::viewDidLoad()
{
    kit::AdViewController::viewDidLoad();
    // Comes before showSoundFace, which reads the loaded record. It may also show the hint
    // balloon, so the outlets must be bound by now.
    getApplicationSettings();
    loadTime_ = static_cast<std::int32_t>(fnd::timeIntervalSinceReferenceDate());
    playTimeInterval_ = kFirstPlayTimeInterval;
    // Gives the theme getters their first values; until then the image name is empty and the
    // counts are zero.
    setThemeIdx(0);
    playLabel_->setText(fnd::localized("PlayButtonTitle"));
    Util::setButtonTitleAndAdjustFontSize(*scoresBtn_, fnd::localized("ScoresButtonTitle"), kTitleMaxChars);
    Util::setButtonTitleAndAdjustFontSize(*awardsBtn_, fnd::localized("AwardsButtonTitle"), kTitleMaxChars);
    Util::setButtonTitleAndAdjustFontSize(*moreGamesBtn_, fnd::localized("MoreGamesTitle"), kTitleMaxChars);
    showSoundFace();
    if (appFinder_) view()->addSubview(appFinder_);
    createSounds();
    initializeAd();
    // After the top ad area: the bottom banner is placed from the in-house banner.
    if (Util::isIPhone5()) initializeBottomAd();
    // Handed the logout button's outlet itself, after the layout has been loaded and bound.
    insertSocialLoginButton(*view(), logoutBtn_, kit::FacebookManager::sharedFacebook()->permissions());
    startTimer();
}

// The two buttons are the faces of one switch: exactly one is visible, and soundOnBtn_ is the one
// seen while sound is on. Call it after each change that the menu should show.
void RootViewController::showSoundFace()
{
    soundOnBtn_->setHidden(!record_.soundOn);
    soundOffBtn_->setHidden(record_.soundOn);
}

void RootViewController::playBtnClicked()
{
    playButtonSound();
    auto& defaults = fnd::UserDefaults::standard();
    // The count includes this press and is stored before the switch. Presses 1 to 10 open the
    // help; press 11 finds 10 stored, makes it 11 and opens the theme choice.
    const long presses = defaults.integerForKey(kIntroCountKey) + 1;
    defaults.setInteger(presses, kIntroCountKey);
    defaults.synchronize();
    toggleView(presses <= kIntroPresses ? ScreenId::Help : ScreenId::Select);
}

void RootViewController::scoresBtnClicked()
{
    playButtonSound();
    toggleView(ScreenId::Scores);
}

void RootViewController::awardsBtnClicked()
{
    playButtonSound();
    toggleView(ScreenId::Awards);
}

void RootViewController::helpBtnClicked()
{
    playButtonSound();
    toggleView(ScreenId::Help);
}

void RootViewController::moreGamesBtnClicked()
{
    if (appFinder_) appFinder_->findApps();
}

void RootViewController::soundOnOffBtnClicked()
{
    // Flipped before the click is played, so switching on is heard and switching off is silent.
    // The new state is then stored, and the visible button follows it.
    record_.soundOn = !record_.soundOn;
    playButtonSound();
    saveApplicationSettings();
    showSoundFace();
}

void RootViewController::showSocialDistroBalloon()
{
    socialDistroLabel_->setText(fnd::localized("SocialDistroInstMsg"));
    socialDistroLabel_->setHidden(false);
    socialDistroBalloon_->setHidden(false);
    // The delayed call needs this controller to be held by a shared pointer, as sharedAs hands one
    // over.
    fnd::performAfterDelay(sharedAs<RootViewController>(), kBalloonTime, [this] { hideSocialDistroBalloon(); });
}

void RootViewController::hideSocialDistroBalloon()
{
    socialDistroLabel_->setHidden(true);
    socialDistroBalloon_->setHidden(true);
}

} // namespace screens
