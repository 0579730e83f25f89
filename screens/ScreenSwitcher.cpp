/*
 * Moves the player between the menu and the screens, building a screen on arrival and freeing it
 * after it has left. toggleView runs the switch: it settles the id, finds the screen in view, has
 * a factory build the new one and swaps the views inside a curl. When the curl finishes,
 * releaseAllViews empties the slots of screens out of view and activates the new one. A factory
 * has to be set before the first switch to its screen. A filled slot means that the screen still
 * exists, and asking for it again leads to the menu.
 */
#include "game/IVCCallback.h"
#include "platform/clients/ads/MobFox.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "screens/RootViewController.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr double kCurlDuration = 1.0;

// The order in which the switcher looks at the screens.
constexpr ScreenId kScreenOrder[] = {ScreenId::Game, ScreenId::Scores, ScreenId::Help, ScreenId::Awards,
                                     ScreenId::Select};

bool isScreen(ScreenId id) { return id >= ScreenId::Game && id <= ScreenId::Select; }

// Game (1) maps to slot 0 and Select (5) to slot 4. Menu (0) would wrap round to a huge index, so
// callers rule it out first.
std::size_t slotOf(ScreenId id) { return static_cast<std::size_t>(id) - 1; }

bool inView(const std::shared_ptr<ui::ViewController>& controller)
{
    // isViewLoaded is asked first because view() would itself load the layout of a screen that has
    // not been shown.
    return controller && controller->isViewLoaded() && controller->view()->superview();
}

} // namespace

std::shared_ptr<ui::ViewController>& RootViewController::screen(ScreenId id) { return screens_[slotOf(id)]; }

const std::shared_ptr<ui::ViewController>& RootViewController::screen(ScreenId id) const { return screens_[slotOf(id)]; }

void RootViewController::setScreenFactory(ScreenId id, ScreenFactory factory)
{
    if (isScreen(id)) factories_[slotOf(id)] = std::move(factory);
}

void RootViewController::loadScreen(ScreenId id)
{
    const auto& factory = factories_[slotOf(id)];
    if (!factory) {
        fnd::logf("No screen is built for screen %d", static_cast<int>(id));
        return;
    }
    screen(id) = factory(screenLayoutName(id));
}

ScreenId RootViewController::builtScreenFor(ScreenId id) const
{
    // With neither factory set, Help (2) goes on to Select (5) and then to Game (1), where the
    // loop ends whether or not Game has a factory.
    while ((id == ScreenId::Help || id == ScreenId::Select) && !factories_[slotOf(id)]) {
        const ScreenId next = id == ScreenId::Help ? ScreenId::Select : ScreenId::Game;
        fnd::logf("No screen is built for screen %d: on to screen %d", static_cast<int>(id), static_cast<int>(next));
        id = next;
    }
    return id;
}

void RootViewController::loadMainViewController() { loadScreen(ScreenId::Game); }
void RootViewController::loadScoresViewController() { loadScreen(ScreenId::Scores); }
void RootViewController::loadHelpViewController() { loadScreen(ScreenId::Help); }
void RootViewController::loadAwardsViewController() { loadScreen(ScreenId::Awards); }
void RootViewController::loadSelectViewController() { loadScreen(ScreenId::Select); }

void RootViewController::toggleView(ScreenId id)
{
    // Cleared first, so that a switch to the menu or a failed build leaves releaseAllViews no
    // screen to activate.
    activeVC_.reset();
    id = builtScreenFor(id);

    std::shared_ptr<ui::ViewController> leaving;
    for (const ScreenId candidate : kScreenOrder) {
        if (inView(screen(candidate))) leaving = screen(candidate);
    }

    bool hide = false;
    std::shared_ptr<ui::ViewController> arriving;
    if (isScreen(id) && !screen(id)) {
        switch (id) {
        case ScreenId::Game: loadMainViewController(); break;
        case ScreenId::Scores: loadScoresViewController(); break;
        case ScreenId::Help: loadHelpViewController(); break;
        case ScreenId::Awards: loadAwardsViewController(); break;
        case ScreenId::Select: loadSelectViewController(); break;
        case ScreenId::Menu: break;
        }
        arriving = screen(id);
        if (arriving) {
            try {
                arriving->view(); // its layout file and its own set-up, before anything below
            } catch (...) {
                // A slot left filled would send the next request for this screen to the menu. No
                // view has moved yet, so the screen in view stays as it was.
                screen(id).reset();
                throw;
            }
            activeVC_ = std::dynamic_pointer_cast<game::IVCCallback>(arriving);
            hide = id == ScreenId::Scores || id == ScreenId::Awards;
        }
    }

    const auto container = view();
    // A curl cut short by the next switch leaves the freeing and the activation to that
    // switch's own end, so a screen is told only once its own curl is over.
    std::weak_ptr<RootViewController> weak = weakAs<RootViewController>();
    auto onStop = [weak](bool finished) {
        auto self = weak.lock();
        if (self && finished) self->releaseAllViews();
    };

    if (arriving) {
        stopTimer();
        const auto arrivingView = arriving->view();
        arrivingView->setFrame(ui::Rect(0, 0, static_cast<float>(Util::getFrameWidth()),
                                        static_cast<float>(Util::getFrameHeight())));
        // The block refers to locals of toggleView and so has to run before it returns; onStop,
        // which comes later, holds its own weak link instead.
        ui::transition(container, ui::TransitionKind::CurlUp, kCurlDuration, [&] {
            arriving->viewWillAppear(true);
            if (leaving) {
                leaving->viewWillDisappear(true);
                leaving->view()->removeFromSuperview();
            }
            container->addSubview(arrivingView);
            if (leaving) leaving->viewDidDisappear(true);
            arriving->viewDidAppear(true);
        }, onStop);
        if (bottomBannerAd_) bottomBannerAd_->setHidden(hide);
    } else {
        startTimer();
        ui::transition(container, ui::TransitionKind::CurlDown, kCurlDuration, [&] {
            if (leaving) {
                leaving->viewWillDisappear(true);
                leaving->view()->removeFromSuperview();
                leaving->viewDidDisappear(true);
            }
        }, onStop);
        if (bottomBannerAd_) bottomBannerAd_->setHidden(true);
    }

    hideAd(hide);
    // The arriving view was added on top of the banner, so the banner is raised again.
    if (bottomBannerAd_) container->bringSubviewToFront(bottomBannerAd_);
}

void RootViewController::releaseAllViews()
{
    for (const ScreenId id : kScreenOrder) {
        auto& controller = screen(id);
        // Drops the slot's hold on a screen that has left, so the next request for it builds a new
        // one.
        if (controller && !inView(controller)) controller.reset();
    }
    // From a local: the arrived screen may switch again from its activation.
    if (const auto active = activeVC_) active->activateTouch();
}

} // namespace screens
