#include <gtest/gtest.h>

#include "game/GameTexts.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

class GamePromoTest : public gametest::GameScreenTest {
protected:
    static long storedPromo() { return fnd::UserDefaults::standard().integerForKey("promo"); }
    static void storePromo(long value) { fnd::UserDefaults::standard().setInteger(value, "promo"); }
    // Forgets the in-memory user defaults and reads the file again, as a new run would.
    void reopenDefaults() { fnd::UserDefaults::standard().open(data.path()); }
    // What the next game start draws after its board and target, from the wall time it seeds
    // with.
    long promoDrawAt(unsigned seed) const
    {
        gametest::RandomReplay random(seed);
        gametest::predictDeal(random, Util::getGameMinNumCols(), 20);
        gametest::predictTarget(random, Util::getGameMinNumCols());
        return random.next();
    }
    // Moves the wall clock on to a whole second whose promotion draw opens the panel, or not.
    void advanceToDraw(bool opens)
    {
        while ((promoDrawAt(seedNow()) % 3 == 0) != opens) clock->advance(1.0);
    }
    static std::string countdown(int seconds) { return game::texts::withNumber("PromoCountdownLabel", seconds); }
    bool panelShown() const { return !screen->promoView()->isHidden(); }
    bool panelInFront() const { return screen->view()->subviews().back() == screen->promoView(); }
    std::string countdownText() const { return screen->promoCountdownLbl()->text(); }

    // A game start with the panel opening (the 13th since it last closed).
    void startWithPanel()
    {
        storePromo(12);
        makeScreen();
        screen->activateTouch();
    }
    std::shared_ptr<ui::AlertView> topAlert() const
    {
        const auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
};

TEST_F(GamePromoTest, TheRuleOverGameStarts)
{
    struct Case {
        long stored; // "promo" before the start
        bool draws;  // the start draws its one-in-three number
        bool drawOpens;
        bool opens;
    };
    const Case cases[] = {
        {0, false, false, false},  {3, false, false, false}, {4, true, false, false}, {4, true, true, true},
        {11, true, false, false},  {11, true, true, true},   {12, false, false, true}, {40, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored + 1) + (c.drawOpens ? " start, opening draw" : " start"));
        advanceToDraw(c.drawOpens);
        const unsigned seed = seedNow();
        storePromo(c.stored);
        makeScreen();
        screen->activateTouch();
        EXPECT_EQ(storedPromo(), c.stored + 1);
        EXPECT_EQ(panelShown(), c.opens);
        EXPECT_EQ(screen->pauseBtn()->isHidden(), c.opens); // the panel pauses the game
        // Whether the start took a number: the next draw is the one after the target's, or
        // the one after that.
        gametest::RandomReplay random(seed);
        gametest::predictDeal(random, Util::getGameMinNumCols(), 20);
        gametest::predictTarget(random, Util::getGameMinNumCols());
        if (c.draws) random.next();
        EXPECT_EQ(::random(), random.next());
        screen->stopPromoTimer();
        screen->pauseGame();
        screen.reset();
        runFor(20);
    }
    // Stored for the next run.
    reopenDefaults();
    EXPECT_EQ(storedPromo(), 41);
}

TEST_F(GamePromoTest, WithoutAFullScreenAdTheCountdownRunsSeventeenSecondsThenTheGameStarts)
{
    startWithPanel();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(panelInFront());
    EXPECT_TRUE(screen->promoImg2()->isHidden());
    EXPECT_TRUE(screen->pauseBtn()->isHidden());
    EXPECT_EQ(countdownText(), countdown(17));
    EXPECT_EQ(eventsSince(0), (std::vector<std::string>{"hideAd YES", "showFullscreenAd"}));
    // An ad left meanwhile does not start the game under the panel.
    screen->resumeGame();
    EXPECT_TRUE(screen->pauseBtn()->isHidden());

    const std::string fullTime = timeShown();
    for (int shown = 16; shown >= 1; --shown) {
        runFor(1.0);
        EXPECT_EQ(countdownText(), countdown(shown));
        EXPECT_EQ(screen->promoImg2()->isHidden(), shown > 8) << shown;
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(timeShown(), fullTime); // no clock under the panel
    }
    const auto mark = eventMark();
    runFor(1.0); // 17 s after the opening
    EXPECT_EQ(countdownText(), countdown(0));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(screen->promoImg2()->isHidden());
    EXPECT_EQ(eventsSince(mark), std::vector<std::string>{"hideAd NO"});
    EXPECT_EQ(storedPromo(), 0);
    EXPECT_FALSE(screen->pauseBtn()->isHidden());
    reopenDefaults();
    EXPECT_EQ(storedPromo(), 0);

    // Ready after 0.5 s, go 0.84 s later, the clock at the go label's end.
    const auto inFront = [&] { return screen->view()->subviews().back(); };
    runFor(0.49);
    EXPECT_NE(inFront(), screen->readyLabel());
    runFor(0.02);
    EXPECT_EQ(inFront(), screen->readyLabel());
    runFor(0.84);
    EXPECT_EQ(inFront(), screen->goLabel());
    // The clock at 2.54 s: its first tick a tenth later.
    runFor(1.2 + 0.1 - 0.011);
    EXPECT_EQ(timeShown(), fullTime);
    runFor(0.002);
    EXPECT_NE(timeShown(), fullTime);
    EXPECT_EQ(countdownText(), countdown(0)); // the countdown has stopped
}

TEST_F(GamePromoTest, WithAFullScreenAdTheCountdownStartsAtNine)
{
    shell->fullscreenAdPresents = true;
    startWithPanel();
    EXPECT_EQ(countdownText(), countdown(17)); // until the first tick
    runFor(1.0);
    EXPECT_EQ(countdownText(), countdown(8));
    EXPECT_FALSE(screen->promoImg2()->isHidden());
    runFor(7.0);
    EXPECT_TRUE(panelShown());
    runFor(1.0); // 9 s after the opening
    EXPECT_FALSE(panelShown());
}

TEST_F(GamePromoTest, WhileAnAdShowsTheCountdownGoesOnBelowZero)
{
    startWithPanel();
    shell->adBusy = true;
    runFor(17.0);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(countdownText(), countdown(0));
    runFor(2.0);
    EXPECT_EQ(countdownText(), countdown(-2));
    EXPECT_TRUE(panelShown());
    shell->adBusy = false;
    runFor(1.0);
    EXPECT_EQ(countdownText(), countdown(-3));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(storedPromo(), 0);
}

TEST_F(GamePromoTest, ATapHaltsTheCountdownWithTheAlertAndItsTwoButtons)
{
    startWithPanel();
    runFor(3.0);
    const auto tapPanel = [&] {
        const ui::Point middle = screen->promoView()->frame().center();
        window->touchBegan(middle);
        window->touchEnded(middle);
    };
    tapPanel();
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), game::MainViewController::kPromoAlertTag);
    EXPECT_EQ(alert->title(), fnd::localized("FullVersionAlertTitle"));
    EXPECT_EQ(alert->message(), "");
    EXPECT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), fnd::localized("OKAlert"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), fnd::localized("SubmitCancel"));
    runFor(30.0); // the countdown halted
    EXPECT_EQ(countdownText(), countdown(14));

    // The second button: the countdown goes on from where it stopped.
    alert->dismissWithClickedButtonIndex(1);
    runFor(1.0);
    EXPECT_EQ(countdownText(), countdown(13));

    // The first: the click and the full edition's store page; the countdown stays halted.
    tapPanel();
    const auto mark = eventMark();
    topAlert()->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(eventsSince(mark), (std::vector<std::string>{"sound button", "full version"}));
    runFor(30.0);
    EXPECT_EQ(countdownText(), countdown(13));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(screen->pauseBtn()->isHidden());

    // Back in the game: another tap and the second button resume it.
    tapPanel();
    topAlert()->dismissWithClickedButtonIndex(1);
    runFor(13.0);
    EXPECT_FALSE(panelShown());
}

} // namespace
