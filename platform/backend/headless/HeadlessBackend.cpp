/*
 * Drives the application without a display by swapping the process-wide clock and sound player for
 * ones it owns, then stepping the main run loop by hand. A call that moves time hands the loop one
 * due moment after another and looks for newly visible alerts between them; launching, returning
 * to the foreground and terminating end by settling work due at once. The background flag decides
 * whether time reaches the run loop or just shifts the wall clock.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/LaunchOptions.h"

namespace headless {

HeadlessBackend::HeadlessBackend(double wallStart)
    : clock_(std::make_shared<fnd::ManualClock>(wallStart)), sounds_(std::make_shared<media::SoundRecorder>())
{
    fnd::setClock(clock_);
    media::setSoundPlayer(sounds_);
    ui::Application::shared().setURLOpener(nullptr);
}

// Passing null hands the hooks back before the shared pointers to the recorder and clock are
// released.
HeadlessBackend::~HeadlessBackend()
{
    media::setSoundPlayer(nullptr);
    fnd::setClock(nullptr);
}

bool HeadlessBackend::launch(std::shared_ptr<ui::ApplicationDelegate> delegate)
{
    return launch(std::move(delegate), ui::LaunchOptions{});
}

bool HeadlessBackend::launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const ui::LaunchOptions& options)
{
    const bool answer = ui::Application::shared().launch(std::move(delegate), options);
    runDue();
    return answer;
}

void HeadlessBackend::enterBackground()
{
    if (inBackground_) return;
    inBackground_ = true;
    ui::Application::shared().enterBackground();
    // Suspending comes after the application's own transition, and enterForeground resumes after
    // its own, so the application changes state while the loop is still or already quiet in the
    // same order both ways.
    fnd::RunLoop::main().suspend();
}

void HeadlessBackend::enterForeground()
{
    if (!inBackground_) return;
    inBackground_ = false;
    ui::Application::shared().enterForeground();
    fnd::RunLoop::main().resume();
    runDue();
}

void HeadlessBackend::runFor(double seconds) { runUntil(clock_->monotonic() + seconds); }

void HeadlessBackend::runUntil(double time)
{
    if (inBackground_) {
        // At monotonic 10, runFor(5) in the background gives a time of 15: the wall clock gains 5
        // seconds and the monotonic clock stays at 10.
        if (time > clock_->monotonic())
            clock_->setWallTime(clock_->timeIntervalSinceReferenceDate() + (time - clock_->monotonic()));
        return;
    }
    // Stops at each moment something falls due, to notice alerts as they come up.
    auto& loop = fnd::RunLoop::main();
    for (;;) {
        const double next = loop.nextFireTime();
        if (next < 0 || next > time) break;
        // An overdue item has a fire time behind the clock, so the later of the two is used and
        // time does not run backwards. From 10 to 15 with items at 12 and 14, the loop stops at 12
        // and 14, and the call below covers the rest.
        loop.runUntil(std::max(next, clock_->monotonic()));
        noticeAlerts();
    }
    loop.runUntil(time);
    noticeAlerts();
}

void HeadlessBackend::noticeAlerts()
{
    // Weak references let dismissed alerts be destroyed. Dropping the expired ones keeps the list
    // short, and comparing locked pointers means an alert that stays up over several calls is
    // recorded once.
    std::erase_if(seenAlerts_, [](const std::weak_ptr<ui::AlertView>& seen) { return seen.expired(); });
    for (const auto& alert : ui::AlertView::visibleAlerts()) {
        const bool known = std::any_of(seenAlerts_.begin(), seenAlerts_.end(),
                                       [&](const std::weak_ptr<ui::AlertView>& seen) { return seen.lock() == alert; });
        if (known) continue;
        seenAlerts_.push_back(alert);
        ShownAlert shown{alert->title(), alert->message(), {}, alert->tag(), clock_->monotonic()};
        for (int i = 0; i < alert->numberOfButtons(); ++i) shown.buttons.push_back(alert->buttonTitleAtIndex(i));
        alerts_.push_back(std::move(shown));
    }
}

void HeadlessBackend::runDue()
{
    // Work due now may schedule more for the next turn; a few turns settle it, and the bound
    // keeps a task that always reschedules itself from holding the driver.
    constexpr int kMaxTurns = 100;
    // A turn that ran nothing ends the loop early.
    for (int turn = 0; turn < kMaxTurns && fnd::RunLoop::main().runDue() > 0; ++turn) {
    }
    noticeAlerts();
}

void HeadlessBackend::terminate()
{
    // What the application schedules as it ends still runs.
    inBackground_ = false;
    // A suspended loop would hold back the work the application schedules while ending, so it is
    // resumed before terminate().
    fnd::RunLoop::main().resume();
    ui::Application::shared().terminate();
    runDue();
}

const std::vector<std::string>& HeadlessBackend::urlsOpened() const { return ui::Application::shared().openedURLs(); }

std::vector<media::PlayedSound> HeadlessBackend::takeSoundsPlayed()
{
    // Copied before the recorder is cleared, as clearing empties the list being read.
    std::vector<media::PlayedSound> plays = sounds_->plays();
    sounds_->clear();
    return plays;
}

std::vector<std::string> HeadlessBackend::takeURLsOpened() { return ui::Application::shared().takeOpenedURLs(); }

} // namespace headless
