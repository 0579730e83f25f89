#pragma once

#include <cstdint>
#include <string>

#include "game/GameResult.h"

namespace game {

// What the game asks of the shell, one small interface per concern, so each user sees only
// what it needs. The menu controller implements all but Posting, which the application
// delegate implements. Main thread only.

// The current theme: its image base word, number of icons and score factor.
class ThemeSource {
public:
    virtual ~ThemeSource() = default;
    virtual const std::string& baseThemeImgName() const = 0;
    virtual std::int32_t numThemeIcons() const = 0;
    virtual double themeMultiplier() const = 0;
};

// The five application sounds, held by the menu so its sound switch mutes the game. Each plays
// its sound when sound is on, and does nothing when it is off.
class SoundBoard {
public:
    virtual ~SoundBoard() = default;
    virtual void playButtonSound() = 0;
    virtual void playCorrectSound() = 0;
    virtual void playWrongSound() = 0;
    // The hint sound of a clue.
    virtual void playHintSound() = 0;
    virtual void playTimesupSound() = 0;
};

// What a finished game made of the player record.
struct RecordUpdate {
    std::int32_t previousBest = 0;  // the best score before the game
    std::int32_t bestScore = 0;     // the best score now
    std::int32_t gamesFinished = 0; // finished games, this one included
};

// The player record and the play time, as the game over uses them.
class RecordKeeper {
public:
    virtual ~RecordKeeper() = default;
    // Adds a finished game to the player record and stores the record before answering: a
    // higher score becomes the best, a longer run the longest, the matches are added and the
    // game is counted.
    virtual RecordUpdate recordFinishedGame(const GameResult& result) = 0;
    // Whole seconds since the reference date when the menu loaded, and the play time after it
    // before the next post about long play.
    virtual std::int32_t loadTime() const = 0;
    virtual std::int32_t playTimeInterval() const = 0;
    virtual void setPlayTimeInterval(std::int32_t seconds) = 0;
    // The text that tells how many games are left before the next theme opens.
    virtual std::string getPlayMoreUnlockText() const = 0;
};

// Switches screens by screen id (the menu is kMenuScreen); the game asks only for the menu.
class ScreenSwitching {
public:
    static constexpr std::int32_t kMenuScreen = 0;
    virtual ~ScreenSwitching() = default;
    virtual void toggleView(std::int32_t screenId) = 0;
};

// The menu's ad rotation, for the promotion panel: hides (true) or shows (false) the top ad
// area; presents the full-screen ad held ready, answering whether it asked for a presentation;
// and whether an ad network is loading or the player is inside an ad.
class AdControls {
public:
    virtual ~AdControls() = default;
    virtual void hideAd(bool hide) = 0;
    virtual bool showFullscreenAd() = 0;
    virtual bool adShowing() const = 0;
};

// The application delegate's posting and full-edition operations.
class Posting {
public:
    virtual ~Posting() = default;
    // Posts the message to the player's social feed while the player is logged in.
    virtual void postToFacebook(const std::string& message) = 0;
    // Posts one of the stock messages, at most once in six hours.
    virtual void postToFacebookIfNecessary() = 0;
    // Opens the full edition's store page.
    virtual void getFullVersionApp() const = 0;
};

} // namespace game
