/*
 * Drives a game screen through pauses and through the time running out, and checks what the player
 * sees and the ordered events the screen sends out, such as saves, posts and clicks. Game-over
 * messages depend on random draws, so those tests first set the menu's record, then wait for a
 * second whose predicted draws suit them, and end a game at once. Tests that play several games
 * drop the screen between them, because the helper that ends a game starts one only when there is
 * no screen.
 */
#include <gtest/gtest.h>

#include "game/GameTexts.h"
#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;

class GamePauseTest : public GameScreenTest {
protected:
    // The last visible alert, or null when none is shown.
    std::shared_ptr<ui::AlertView> topAlert() const
    {
        const auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
};

TEST_F(GamePauseTest, ThePauseButtonStopsTheClockAndAsksToResumeOrGoToTheMenu)
{
    startPlaying();
    screen->pauseBtnClicked();
    const auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 999);
    EXPECT_EQ(alert->title(), fnd::localized("PauseAlertTitle"));
    EXPECT_EQ(alert->message(), fnd::localized("PauseAlertMessage"));
    // The indexes are what the tests dismiss with: 0 goes to the menu, 1 resumes.
    EXPECT_EQ(alert->buttonTitleAtIndex(0), fnd::localized("PauseAlertMenuTitle"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), fnd::localized("PauseAlertResumeTitle"));
    EXPECT_TRUE(screen->pauseBtn()->isHidden());

    screen->pauseBtnClicked(); // already paused: no second alert
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);

    const std::string left = timeShown();
    runFor(5);
    EXPECT_EQ(timeShown(), left);
    alert->dismissWithClickedButtonIndex(1);
    EXPECT_FALSE(screen->pauseBtn()->isHidden());
    EXPECT_TRUE(clockRuns());
}

TEST_F(GamePauseTest, TheAlertsMenuChoiceGoesToTheMenuWithoutAClick)
{
    startPlaying();
    screen->pauseBtnClicked();
    // Marked after the pause, so the list holds only what the dismissal caused. Its exact match
    // rules out the "sound button" event that the panel's exit button sends first.
    const auto mark = eventMark();
    topAlert()->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"toggleView 0"}));
    EXPECT_FALSE(clockRuns());
}

TEST_F(GamePauseTest, AnAdEnteredAndLeftPausesAndResumesTheGame)
{
    startPlaying();
    screen->pauseGame();
    EXPECT_FALSE(clockRuns());
    screen->resumeGame();
    EXPECT_TRUE(clockRuns());
}

TEST_F(GamePauseTest, TheClueStopsWithThePause)
{
    startPlaying();
    // A tick is a tenth of a second, so this is 8.1 s, just past the phones' clue delay of 8 s.
    runTicks(81);
    ASSERT_EQ(menu().hintSounds.size(), 1u);
    screen->pauseGame();
    for (const auto& tile : boardTiles()) EXPECT_FALSE(tile->isShowingClue());
    // Time enough for a clue still running to show itself by a second hint sound.
    runFor(3);
    EXPECT_EQ(menu().hintSounds.size(), 1u);
}

class GameOverTest : public GamePauseTest {
protected:
    // Plays a game whose score is set to `points`, then lets the time run out.
    void endGameWithScore(int points)
    {
        // A game already in play is ended as it stands, which lets a test play matches or replay
        // first.
        if (!screen) startPlaying();
        // Zero leaves the score the game has earned.
        if (points > 0) screen->setScore(points);
        // Less than one tick of 0.1 s, so the single tick below ends the game.
        screen->setRemainingTime(0.05);
        runTicks(1);
        ASSERT_FALSE(screen->gameoverView()->isHidden());
    }

    // The hint and message draws of a game over that follows at once on a game start.
    struct Draws {
        // True for an odd draw, which picks Hint2. The message draw is kept whole because tests
        // look at its remainders by both 2 and 3.
        bool secondHint;
        long message;
    };
    // Replays the random sequence seeded with the current second, using up the numbers for the
    // board and the target in the order the game takes them; the next two are the hint and the
    // message. Any further draw in between, such as the promotion draw some game starts take,
    // would shift both.
    Draws drawsOfANewGame() const
    {
        gametest::RandomReplay random(seedNow());
        gametest::predictDeal(random, Util::getGameMinNumCols(), 20);
        gametest::predictTarget(random, Util::getGameMinNumCols());
        const bool secondHint = random.next() % 2 != 0;
        return {secondHint, random.next()};
    }
    // Waits whole seconds until a game started now draws a message number that `wanted`
    // accepts, and answers the draws.
    template <class Wanted>
    Draws waitForDraws(Wanted wanted)
    {
        // The seed is the wall time in whole seconds, so each step of one second gives a new
        // sequence. The answer holds only for the current second: the game must start before the
        // clock moves on.
        for (int second = 0; second < 200; ++second) {
            const Draws draws = drawsOfANewGame();
            if (wanted(draws.message)) return draws;
            runFor(1);
        }
        // This failure does not stop the test, so a value still has to be returned.
        ADD_FAILURE() << "no second gave the wanted draw";
        return {};
    }
    std::string hint(const Draws& draws) const { return fnd::localized(draws.secondHint ? "Hint2" : "Hint1"); }
    const std::string& message() const { return screen->gameoverMsgLabel()->text(); }
};

TEST_F(GameOverTest, TheRecordIsUpdatedAndSavedBeforeThePost)
{
    menu().best = 100;
    menu().matched = 10;
    menu().played = 3;
    menu().combo = 2;
    startPlaying();
    for (int i = 0; i < 4; ++i) {
        runTicks(i == 3 ? 45 : 0); // a run of three ended by a slow match
        playMatch();
    }
    const auto mark = eventMark();
    endGameWithScore(0);
    const int score = scoreShown();
    const std::string best = game::texts::withNumber("SocialDistroBestScoreMsg", score);
    // The saved record is score, games, matches and longest run: 3 + 1 = 4 games, 10 + 4 = 14
    // matches, and the run of 3 replaces the old 2. The save must come before the post.
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"save " + std::to_string(score) + "|4|14|3", "post " + best}));
    EXPECT_EQ(message(), fnd::localized("NewBestScoreMsg"));
    EXPECT_TRUE(screen->pauseBtn()->isHidden());
    // Only the tiles that match the current target stay visible.
    for (const auto& tile : boardTiles()) EXPECT_EQ(tile->alpha(), tile->toMatch() ? 1.0f : 0.0f);
    EXPECT_EQ(screen->view()->subviews().back(), screen->gameoverView());
    EXPECT_TRUE(screenGoesWhenLeft()); // the clock has stopped
}

TEST_F(GameOverTest, AFirstScoreOnAFreshRecordIsPostedButNotCalledANewBest)
{
    // Remainder 2 selects the hint, so a new-best message shown by mistake could not be confused
    // with it.
    const Draws draws = waitForDraws([](long x) { return x % 3 == 2; });
    endGameWithScore(500);
    EXPECT_EQ(menu().best, 500);
    EXPECT_EQ(events().back(), "post " + game::texts::withNumber("SocialDistroBestScoreMsg", 500));
    EXPECT_EQ(message(), hint(draws));
}

TEST_F(GameOverTest, AScoreEqualToTheBestIsNoNewBestAndTheRegularPostRuleApplies)
{
    menu().best = 500;
    // Loading just now keeps the play time far below the 900 s threshold, so no long-play post
    // gets in the way.
    menu().loaded = static_cast<std::int32_t>(fnd::timeIntervalSinceReferenceDate());
    endGameWithScore(500);
    EXPECT_EQ(events().back(), "post if necessary");
    EXPECT_NE(message(), fnd::localized("NewBestScoreMsg"));
}

TEST_F(GameOverTest, TheMessageByTheDrawUpToFiftyGames)
{
    struct Case {
        long residue;
        const char* expected; // a key, "unlock" or "hint"
    };
    for (const Case c : {Case{1, "unlock"}, Case{0, "FullGamePromoLabel"}, Case{2, "hint"}}) {
        SCOPED_TRACE(c.expected);
        // Set anew for each case, since every finished game adds one to it.
        menu().played = 40;
        const Draws draws = waitForDraws([&](long x) { return x % 3 == c.residue; });
        endGameWithScore(0);
        const std::string expected = std::string(c.expected) == "unlock" ? menu().getPlayMoreUnlockText()
                                     : std::string(c.expected) == "hint" ? hint(draws)
                                                                         : fnd::localized(c.expected);
        EXPECT_EQ(message(), expected);
        screen->pauseGame();
        screen.reset();
        runFor(2);
    }
}

TEST_F(GameOverTest, AfterFiftyGamesTheMessageIsTheHintOrTheFullEditionNeverTheUnlockText)
{
    for (const long parity : {0L, 1L}) {
        menu().played = 60;
        // Remainder 1 by 3 would give the unlock text up to fifty games. Past that parity decides:
        // a draw of 4 shows the full edition, 7 the hint.
        const Draws draws = waitForDraws([&](long x) { return x % 2 == parity && x % 3 == 1; });
        endGameWithScore(0);
        EXPECT_EQ(message(), parity == 0 ? fnd::localized("FullGamePromoLabel") : hint(draws));
        screen->pauseGame();
        screen.reset();
        runFor(2);
    }
}

TEST_F(GameOverTest, AJustOpenedThemeIsAnnouncedEvenOverANewBest)
{
    // The finished game is counted before the message is chosen, so these become 15, 30 and 50.
    for (const int played : {14, 29, 49}) {
        SCOPED_TRACE(played);
        menu().played = played;
        menu().best = 10;
        // Far above the best of 10, so both messages apply; the theme wins, yet the new best is
        // still stored.
        endGameWithScore(5000 + played);
        EXPECT_EQ(message(), fnd::localized("JustUnlockLabel"));
        EXPECT_EQ(menu().best, 5000 + played);
        screen->pauseGame();
        screen.reset();
        runFor(2);
    }
}

TEST_F(GameOverTest, LongPlayIsPostedWithTheMinutesAndTheNextThresholdIsFifteenMinutesLater)
{
    // Out of reach, so no best-score post takes the place of the long-play one.
    menu().best = 1000000;
    menu().loaded = static_cast<std::int32_t>(fnd::timeIntervalSinceReferenceDate()) - 1000;
    endGameWithScore(0);
    // A little over 1000 s is about 16.7 minutes, which the post rounds to 17.
    const std::string sixteenPointSeven = game::texts::withNumber("SocialDistroAddictedMsg", 17);
    EXPECT_EQ(events().back(), "post " + sixteenPointSeven);
    EXPECT_EQ(menu().interval, 1800);

    screen->replayBtnClicked();
    // The replay keeps the same screen, so the helper will not start a game; its clock has to be
    // running first.
    runFor(kStartToClock + 0.001);
    endGameWithScore(0); // about 1003 s: below the new threshold
    EXPECT_EQ(events().back(), "post if necessary");
    EXPECT_EQ(menu().interval, 1800);
}

TEST_F(GameOverTest, ABestScorePostReplacesTheLongPlayCheck)
{
    menu().best = 10;
    menu().loaded = static_cast<std::int32_t>(fnd::timeIntervalSinceReferenceDate()) - 5000;
    endGameWithScore(20);
    EXPECT_EQ(events().back(), "post " + game::texts::withNumber("SocialDistroBestScoreMsg", 20));
    // 5000 s is well past the threshold, but the best-score post comes first and leaves the
    // threshold where it was.
    EXPECT_EQ(menu().interval, 900);
}

TEST_F(GameOverTest, ResumeDoesNothingOnTheGameOverPanel)
{
    endGameWithScore(300);
    const auto mark = eventMark();
    screen->resumeGame(); // an ad entered and left
    // A full pause and resume is tried too, since the pause could otherwise give the resume
    // something to undo.
    screen->pauseGame();
    screen->resumeGame();
    EXPECT_TRUE(screen->pauseBtn()->isHidden());
    runFor(5);
    EXPECT_TRUE(eventsSince(mark).empty());
    EXPECT_FALSE(screen->gameoverView()->isHidden());
    EXPECT_TRUE(screenGoesWhenLeft()); // no clock
}

TEST_F(GameOverTest, ThePanelsButtonsClickThenReplayExitOrOpenTheFullEdition)
{
    endGameWithScore(0);
    auto mark = eventMark();
    screen->fullVersionBtnClicked();
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound button", "full version"}));

    mark = eventMark();
    screen->exitBtnClicked();
    // The menu switch is only recorded here, so the same screen can go on to the replay.
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound button", "toggleView 0"}));

    mark = eventMark();
    screen->replayBtnClicked();
    EXPECT_EQ(eventsSince(mark).front(), "sound button");
    EXPECT_TRUE(screen->gameoverView()->isHidden());
    EXPECT_FALSE(screen->pauseBtn()->isHidden());
    EXPECT_EQ(screen->scoreLabel()->text(), "000000000");
    EXPECT_EQ(screen->levelLabel()->text(), "1");
    // The last seconds of the ended game had turned the time red; a new game must reset it.
    EXPECT_EQ(screen->timeLabel()->textColor(), ui::Color::yellow());
    runFor(kStartToClock + 0.001);
    EXPECT_TRUE(clockRuns());
}

// Goes through the buttons themselves rather than calling the handlers, so a button wired to the
// wrong action fails here.
TEST_F(GameOverTest, TheButtonsOfTheLayoutReachTheirActions)
{
    endGameWithScore(0);
    auto mark = eventMark();
    screen->fullVersionBtn()->sendActions();
    EXPECT_EQ(eventsSince(mark).back(), "full version");
    mark = eventMark();
    screen->gameoverReplayBtn()->sendActions();
    EXPECT_EQ(eventsSince(mark).front(), "sound button");
    EXPECT_TRUE(screen->gameoverView()->isHidden());
}

} // namespace
