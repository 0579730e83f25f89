#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/media/SoundPlayer.h"
#include "platform/ui/ApplicationDelegate.h"

namespace ui {
class AlertView;
struct LaunchOptions;
}

namespace headless {

// An alert as it came up: its texts, buttons (index order), tag and the clock's time.
struct ShownAlert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    int tag = 0;
    double time = 0.0;
};

// Runs the application without a window on a manual clock, and records what a player would
// see or hear: sounds played, URLs opened, alerts shown. Time moves only through runFor.
// One at a time per process.
class HeadlessBackend {
public:
    // Installs a manual clock whose wall time starts at `wallStart` (seconds since the
    // reference date) and whose monotonic time starts at 0, a sound recorder, and no URL
    // opener (URLs are recorded only). The previous clock and sound player come back when the
    // backend goes.
    explicit HeadlessBackend(double wallStart);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    fnd::ManualClock& clock() { return *clock_; }
    // Monotonic seconds since the backend started.
    double now() const { return clock_->monotonic(); }

    // Launches the application with the delegate, then runs what is due at once.
    bool launch(std::shared_ptr<ui::ApplicationDelegate> delegate);
    bool launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const ui::LaunchOptions& options);
    // Sends the application to the background (a minimised window): its state becomes
    // background and the run loop is suspended, so nothing fires and nothing is delivered.
    void enterBackground();
    // Back to the foreground (willEnterForeground, state active), then the run loop resumes
    // and runs what is due. Nothing happens when the application is not in the background.
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

    // Moves the clock forward by `seconds`, running every timer, delayed call and animation end
    // that falls due, each at its own time. In the background the monotonic time stands still
    // (the suspended time is not counted) and only the wall time moves on.
    void runFor(double seconds);
    // The same up to a monotonic time (nothing happens for a time already past).
    void runUntil(double monotonicTime);
    // Runs what is due now without moving the clock, and what that schedules for the next
    // turns (up to 100 turns).
    void runDue();
    // Ends the application (willTerminate), from the background too.
    void terminate();

    // The sounds played and URLs opened since the backend started or since the last take.
    const std::vector<media::PlayedSound>& soundsPlayed() const { return sounds_->plays(); }
    const std::vector<std::string>& urlsOpened() const;
    // The plays beyond the recorder's limit since the last take: counted, not listed.
    std::size_t soundsUnrecorded() const { return sounds_->unrecorded(); }
    std::size_t soundRecordLimit() const { return sounds_->limit(); }
    // Hand the lists over and start them afresh, so a long run holds only what came since.
    std::vector<media::PlayedSound> takeSoundsPlayed();
    std::vector<std::string> takeURLsOpened();
    // Every alert that came up, in order. Alerts are noticed after each command's steps and
    // each moment the clock stops at, so one shown and taken away in the same instant is missed.
    const std::vector<ShownAlert>& alertsShown() const { return alerts_; }

private:
    void noticeAlerts();

    std::shared_ptr<fnd::ManualClock> clock_;
    std::shared_ptr<media::SoundRecorder> sounds_;
    std::vector<ShownAlert> alerts_;
    std::vector<std::weak_ptr<ui::AlertView>> seenAlerts_;
    bool inBackground_ = false;
};

} // namespace headless
