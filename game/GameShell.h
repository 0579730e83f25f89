#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/GameResult.h"

namespace game {

// What the game asks of the application's menu controller, the application delegate's rootVC:
// the theme, the five application sounds (so the menu's sound switch mutes the game), the
// player record's update by a finished game, the play time since the menu loaded, the unlock text, the screen switch and
// the ad rotation.
// The menu controller implements it. Main thread only.
class GameShell {
public:
    virtual ~GameShell() = default;

    // The current theme: its image base word, number of icons and score factor.
    virtual const std::string& baseThemeImgName() const = 0;
    virtual std::int32_t numThemeIcons() const = 0;
    virtual double themeMultiplier() const = 0;

    // Each plays its sound when sound is on, and does nothing when it is off.
    virtual void playButtonSound() = 0;
    virtual void playCorrectSound() = 0;
    virtual void playWrongSound() = 0;
    // The hint sound of a clue.
    virtual void playHintSound() = 0;
    virtual void playTimesupSound() = 0;

    // What a finished game made of the player record.
    struct RecordUpdate {
        std::int32_t previousBest = 0; // the best score before the game
        std::int32_t bestScore = 0;    // the best score now
        std::int32_t gamesFinished = 0; // finished games, this one included
    };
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

    // Switches screens by screen id; the game asks only for the menu (kMenuScreen).
    static constexpr std::int32_t kMenuScreen = 0;
    virtual void toggleView(std::int32_t screenId) = 0;

    // The ad rotation of the menu controller, for the promotion panel: hides (true) or shows
    // (false) the top ad area; presents the full-screen ad held ready, answering whether it
    // asked for a presentation; and whether an ad network is loading or the player is inside
    // an ad.
    virtual void hideAd(bool hide) = 0;
    virtual bool showFullscreenAd() = 0;
    virtual bool adShowing() const = 0;
};

// What the application delegate offers the game: its rootVC as the game's shell, and its own
// posting and full-edition operations. The application delegate implements it.
class GameShellProvider {
public:
    virtual ~GameShellProvider() = default;

    virtual std::shared_ptr<GameShell> gameShell() const = 0;

    // Posts the message to the player's social feed while the player is logged in.
    virtual void postToFacebook(const std::string& message) = 0;
    // Posts one of the stock messages, at most once in six hours.
    virtual void postToFacebookIfNecessary() = 0;
    // Opens the full edition's store page.
    virtual void getFullVersionApp() const = 0;
};

// The application delegate of this run when it is a GameShellProvider, else null (before
// launch, or in a run without the menu). Asked afresh at every call.
std::shared_ptr<GameShellProvider> appDelegate();

// Its rootVC, or null. Callers do nothing when it is null.
std::shared_ptr<GameShell> shell();

} // namespace game
