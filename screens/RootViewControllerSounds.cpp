/*
 * Loads the application sounds, plays them subject to the record's sound switch, and runs the
 * menu's attract cycle. createSounds must run before anything is played, since playSound only
 * looks up an id by its place in the enum. A repeating timer moves one counter, and the counter
 * alone decides which sound a tick plays.
 */
#include <cstdlib>

#include "platform/media/SystemSound.h"
#include "screens/RootViewController.h"

namespace screens {

namespace {

struct SoundResource {
    const char* name;
    const char* extension;
};

// In the order of RootViewController::Sound.
constexpr SoundResource kSoundResources[] = {
    {"button_click", "caf"}, {"correct", "wav"}, {"wrong", "wav"}, {"hint", "caf"}, {"timesup", "wav"},
};

constexpr double kAttractTick = 1.0;
constexpr std::int32_t kAttractCycle = 17;

} // namespace

void RootViewController::createSounds()
{
    // Disposing the old id first lets this run again without leaving earlier sounds behind. The
    // table needs an entry for each Sound value, as i indexes both arrays.
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        media::disposeSystemSound(sounds_[i]);
        sounds_[i] = media::createSystemSound(kSoundResources[i].name, kSoundResources[i].extension);
    }
}

void RootViewController::playSound(Sound sound)
{
    // Read at every play, so a changed switch takes effect at the next sound.
    if (record_.soundOn) media::playSystemSound(sounds_[sound]);
}

void RootViewController::playButtonSound() { playSound(ButtonSound); }
void RootViewController::playCorrectSound() { playSound(CorrectSound); }
void RootViewController::playWrongSound() { playSound(WrongSound); }
void RootViewController::playHintSound() { playSound(HintSound); }
void RootViewController::playTimesupSound() { playSound(TimesupSound); }

void RootViewController::startTimer()
{
    // Starts at one of two points by chance. From 0 the first sound is the hint on the third tick;
    // from 9 it is the time's-up sound on the second, when the counter reaches 11.
    soundCounter_ = (random() & 1) ? 9 : 0;
    // The timer holds the menu weakly: the menu lives for the whole run, and its teardown
    // stops the timer.
    std::weak_ptr<RootViewController> weak = weakAs<RootViewController>();
    setTimer(fnd::Timer::scheduledTimer(kAttractTick, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->playSomeSounds();
    }));
}

void RootViewController::stopTimer() { setTimer(nullptr); }

void RootViewController::setTimer(std::shared_ptr<fnd::Timer> timer) { fnd::replaceTimer(timer_, std::move(timer)); }

void RootViewController::playSomeSounds()
{
    // Advanced before it is tested, and 16 wraps to 0. A full cycle gives hints at 3 and 7,
    // time's-up at 11 to 14, then silence until 3 comes round again.
    soundCounter_ = (soundCounter_ + 1) % kAttractCycle;
    if (soundCounter_ >= 11 && soundCounter_ <= 14) playTimesupSound();
    else if (soundCounter_ == 3 || soundCounter_ == 7) playHintSound();
}

} // namespace screens
