// The full-edition promotion panel: when a game start opens it, its countdown, its close and
// the alert a tap on it brings.

#include <cstdlib>

#include "game/GameTexts.h"
#include "game/MainViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace game {

namespace {

// Games started since the panel last closed by its countdown.
constexpr const char* kPromoCountKey = "promo";
// The start that always opens the panel, and the first that may (one chance in three).
constexpr long kSurePromoStart = 13;
constexpr long kFirstPromoStart = 5;

constexpr std::int32_t kPromoSeconds = 17;
// Taken off the countdown when a full-screen ad is presented as the panel opens.
constexpr std::int32_t kFullscreenAdSeconds = 8;
// The countdown value from which the second picture shows.
constexpr std::int32_t kSecondPictureFrom = 8;
constexpr double kPromoTick = 1.0;
constexpr double kReadyDelay = 0.5;

void setCountdownText(ui::Label& label, std::int32_t seconds)
{
    label.setText(texts::withNumber("PromoCountdownLabel", static_cast<int>(seconds)));
}

} // namespace

void MainViewController::openPromoViewIfDue()
{
    auto& defaults = fnd::UserDefaults::standard();
    const long starts = defaults.integerForKey(kPromoCountKey) + 1;
    defaults.setInteger(starts, kPromoCountKey);
    defaults.synchronize();
    // The number is drawn only for the 5th to the 12th start.
    if (starts >= kSurePromoStart || (starts >= kFirstPromoStart && ::random() % 3 == 0)) startPromoTimer();
}

void MainViewController::startPromoTimer()
{
    promoTimeCounter_ = kPromoSeconds;
    setCountdownText(*promoCountdownLbl_, promoTimeCounter_);
    showPromoView();
    resumePromoTimer();
}

void MainViewController::showPromoView()
{
    pauseGame();
    promoView_->setHidden(false);
    promoImg2_->setHidden(true);
    view()->bringSubviewToFront(promoView_);
    const auto ads = shell_.ads.lock();
    if (!ads) return;
    // The top ad area only: the tall phone's bottom banner stays in view.
    ads->hideAd(true);
    // The text still shows the full count until the first tick.
    if (ads->showFullscreenAd()) promoTimeCounter_ -= kFullscreenAdSeconds;
}

void MainViewController::resumePromoTimer()
{
    setPromoTimer(fnd::Timer::scheduledTimer(kPromoTick, true, [screen = self()](fnd::Timer&) { screen->promoCountdown(); }));
}

void MainViewController::stopPromoTimer() { setPromoTimer(nullptr); }

void MainViewController::setPromoTimer(std::shared_ptr<fnd::Timer> timer) { fnd::replaceTimer(promoTimer_, std::move(timer)); }

void MainViewController::promoCountdown()
{
    promoTimeCounter_ -= 1;
    setCountdownText(*promoCountdownLbl_, promoTimeCounter_);
    if (promoTimeCounter_ > kSecondPictureFrom) return;
    promoImg2_->setHidden(false);
    if (promoTimeCounter_ > 0) return;
    // While an ad loads or the player is inside one, the countdown goes on below 0.
    const auto ads = shell_.ads.lock();
    if (ads && ads->adShowing()) return;
    stopPromoTimer();
    hidePromoView();
}

void MainViewController::hidePromoView()
{
    if (const auto ads = shell_.ads.lock()) ads->hideAd(false);
    promoView_->setHidden(true);
    promoImg2_->setHidden(true);
    view()->sendSubviewToBack(promoView_);
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(0, kPromoCountKey);
    defaults.synchronize();
    pauseBtn_->setHidden(false);
    paused_ = false;
    const auto screen = self();
    startSteps_.add(fnd::performAfterDelay(screen, kReadyDelay, [screen] { screen->showReadyLabel(); }));
}

void MainViewController::promoViewClicked()
{
    auto alert = std::make_shared<ui::AlertView>(fnd::localized("FullVersionAlertTitle"), "",
                                                 weakAs<MainViewController>(), fnd::localized("OKAlert"),
                                                 std::vector<std::string>{fnd::localized("SubmitCancel")});
    alert->setTag(kPromoAlertTag);
    stopPromoTimer();
    alert->show();
}

} // namespace game
