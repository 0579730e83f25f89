/*
 * Tests alert views through the window that shows them: button numbering, the order of delegate
 * calls, stacking, blocking of the views beneath, and alerts shown before a key window exists.
 * Taps are sent to the window as coordinates, so the window decides which view receives them. A
 * recording delegate notes each call together with whether the alert was still visible. The list
 * of shown alerts is static, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualLoop.h"

namespace {

using ui::AlertView;
using ui::Rect;
using ui::View;

// Logs each call with the alert's visibility at that moment. The expected pair is always "clicked
// ... shown" followed by "dismissed ... gone", so the text checks the order and the state
// together.
struct Owner : ui::AlertViewDelegate {
    void clickedButtonAtIndex(AlertView& alert, int index) override
    {
        log.push_back("clicked " + std::to_string(alert.tag()) + " " + std::to_string(index) +
                      (alert.isVisible() ? " shown" : " gone"));
    }
    void didDismissWithButtonIndex(AlertView& alert, int index) override
    {
        log.push_back("dismissed " + std::to_string(alert.tag()) + " " + std::to_string(index) +
                      (alert.isVisible() ? " shown" : " gone"));
    }
    std::vector<std::string> log;
};

class AlertViewTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        window = View::make<ui::Window>(Rect{0, 0, 320, 480});
        // Alerts attach themselves to the key window, so it has to exist before show in the
        // ordinary tests.
        window->makeKeyAndVisible();
        owner = std::make_shared<Owner>();
    }
    void TearDown() override
    {
        AlertView::removeAllAlerts();
        ManualLoopTest::TearDown();
    }
    // Only builds the alert; the caller shows it. An empty cancel means that there is no cancel
    // button, which shifts the other indices down by one.
    std::shared_ptr<AlertView> alert(int tag, std::optional<std::string> cancel, std::vector<std::string> others)
    {
        auto a = View::make<AlertView>("Title", "Message", owner, std::move(cancel), std::move(others));
        a->setTag(tag);
        return a;
    }
    // Goes through the window instead of the button's action, so a tap on a covered alert ends up
    // with whatever lies on top. An index out of range throws from at().
    void tapButton(const AlertView& a, int index)
    {
        const auto& button = a.buttons().at(static_cast<std::size_t>(index));
        // Converting to nullptr gives the window coordinates that touchBegan and touchEnded take.
        const ui::Point p = button->convertPoint(button->bounds().center(), nullptr);
        window->touchBegan(p);
        window->touchEnded(p);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Owner> owner;
};

// A cancel button takes index 0 and the others follow in order: "Cancel" with A and B gives 0, 1,
// 2. Without one the others start at 0 and the cancel index is -1. The index just past the end
// gives an empty title.
TEST_F(AlertViewTest, ButtonIndicesWithAndWithoutCancelButton)
{
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        int cancelIndex;
        std::vector<std::string> byIndex;
    };
    const Case cases[] = {
        {"Menu", {"Resume"}, 0, {"Menu", "Resume"}},
        {std::nullopt, {"OK", "Later"}, -1, {"OK", "Later"}},
        {"Dismiss", {}, 0, {"Dismiss"}},
        {"Cancel", {"A", "B"}, 0, {"Cancel", "A", "B"}},
    };
    for (const auto& c : cases) {
        auto a = alert(1, c.cancel, c.others);
        EXPECT_EQ(a->cancelButtonIndex(), c.cancelIndex);
        ASSERT_EQ(a->numberOfButtons(), static_cast<int>(c.byIndex.size()));
        for (int i = 0; i < a->numberOfButtons(); ++i) EXPECT_EQ(a->buttonTitleAtIndex(i), c.byIndex[static_cast<std::size_t>(i)]);
        EXPECT_EQ(a->buttonTitleAtIndex(a->numberOfButtons()), "");
        // A tap on each button view clicks its own index.
        for (int i = 0; i < a->numberOfButtons(); ++i) {
            owner->log.clear();
            // The same alert is shown again after each dismissal, so being dismissed must not
            // leave it unusable.
            a->show();
            tapButton(*a, i);
            EXPECT_EQ(owner->log, (std::vector<std::string>{"clicked 1 " + std::to_string(i) + " shown",
                                                            "dismissed 1 " + std::to_string(i) + " gone"}));
        }
    }
}

TEST_F(AlertViewTest, ModalWhileShownAndStackedNewestOnTop)
{
    // Fills the whole window, so any touch the alert lets through would raise presses.
    auto button = View::make<ui::Button>(Rect{0, 0, 320, 480});
    int presses = 0;
    button->addAction([&] { ++presses; });
    window->addSubview(button);

    auto pause = alert(999, "Menu", {"Resume", "Help"});
    pause->show();
    ASSERT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{pause}));
    EXPECT_EQ(pause->superview(), window);
    window->touchBegan({5, 5}); // on the backdrop, over the button
    window->touchEnded({5, 5});
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(owner->log.empty());

    // A view added to the window later still lies below the alert.
    window->addSubview(View::make(Rect{300, 0, 20, 20}));
    // The last subview is drawn on top and hit first, so the alert has to be moved back to the end
    // when a view is added.
    EXPECT_EQ(window->subviews().back(), pause);

    auto second = View::make<AlertView>("", "", owner, std::nullopt, std::vector<std::string>{"One", "Two", "Three"});
    second->setTag(777);
    second->show();
    // Listed from oldest to newest, so the topmost alert comes last.
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{pause, second}));
    tapButton(*pause, 0); // covered by the newer alert: the tap lands on its backdrop
    EXPECT_TRUE(pause->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(owner->log.empty());
    EXPECT_TRUE(second->dismissWithClickedButtonIndex(2));
    EXPECT_FALSE(second->dismissWithClickedButtonIndex(2)); // once only
    // The alert has indices 0 to 2. An invalid index is refused and leaves it on screen, with no
    // call to the delegate.
    EXPECT_FALSE(pause->dismissWithClickedButtonIndex(5));
    // The same tap that did nothing before now reaches the alert, because the newer one above it
    // is gone.
    tapButton(*pause, 0);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"clicked 777 2 shown", "dismissed 777 2 gone", "clicked 999 0 shown",
                                                    "dismissed 999 0 gone"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    window->touchBegan({5, 5});
    window->touchEnded({5, 5});
    // The first press counted in the whole test: the button works again once no alert is left.
    EXPECT_EQ(presses, 1);
}

TEST_F(AlertViewTest, AlertOverATouchUnderWayCancelsItAndAGoneDelegateHearsNothing)
{
    auto button = View::make<ui::Button>(Rect{0, 0, 100, 100});
    int presses = 0;
    button->addAction([&] { ++presses; });
    window->addSubview(button);
    window->touchBegan({10, 10});
    EXPECT_TRUE(button->isHighlighted());
    auto a = alert(5, "OK", {});
    a->show();
    // Showing the alert cancels the touch in progress, so the highlight goes at once and the later
    // touchEnded does not count as a press.
    EXPECT_FALSE(button->isHighlighted());
    window->touchEnded({10, 10});
    EXPECT_EQ(presses, 0);

    // This drops the last owning reference. The dismissal below must still succeed without calling
    // into the destroyed delegate.
    owner.reset(); // the delegate is not owned by the alert
    EXPECT_TRUE(a->dismissWithClickedButtonIndex(0));
}

TEST_F(AlertViewTest, AnAlertShownBeforeAnyWindowIsKeyComesUpInTheWindowMadeKey)
{
    window.reset(); // no key window any more, as during launch
    ASSERT_EQ(ui::Window::keyWindow(), nullptr);
    auto early = alert(888, std::nullopt, {"Later", "Never", "Now"});
    early->show();
    // An alert without a window already counts as visible, although it has no superview until a
    // window becomes key.
    EXPECT_TRUE(early->isVisible());
    EXPECT_EQ(early->superview(), nullptr);

    // Differs in size from the fixture's window, so the frame check shows that the alert is sized
    // when it is attached.
    window = View::make<ui::Window>(Rect{0, 0, 768, 1024});
    window->makeKeyAndVisible();
    EXPECT_EQ(early->superview(), window);
    EXPECT_EQ(early->frame(), window->bounds());
    EXPECT_EQ(window->modalViews(), (std::vector<std::shared_ptr<View>>{early}));
    tapButton(*early, 2);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"clicked 888 2 shown", "dismissed 888 2 gone"}));

    // Making the window key a second time must not bring back the alert dismissed above.
    window->makeKeyAndVisible(); // nothing waits any more
    EXPECT_TRUE(window->modalViews().empty());
}

} // namespace

namespace {

// The message label is tall enough for its text wrapped at word boundaries, so a long message
// is never cut at the panel's edge, and a short one takes one line.
TEST_F(AlertViewTest, MessageLabelHasRoomForEveryWrappedLine)
{
    struct Case {
        std::string message;
        int minLines;
        int maxLines;
    };
    // The long message is given a range of 4 to 5 lines, so small differences in text width do not
    // matter. An explicit newline counts as a line break of its own.
    const Case cases[] = {
        {"OK?", 1, 1},
        {"The service could not be reached. Please check your Internet connection and try again.", 4, 5},
        {"First line\nSecond line", 2, 2},
    };
    for (const auto& c : cases) {
        auto a = View::make<AlertView>("Title", c.message, owner, std::string("OK"), std::vector<std::string>{});
        a->show();
        std::shared_ptr<ui::Label> message;
        // The label is found by its text among the panel's subviews, which is why each message has
        // to differ from the title and the button text.
        for (const auto& sub : a->panel()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && label->text() == c.message) message = label;
        ASSERT_TRUE(message) << c.message;
        // Each line takes 19 points, so a label 38 high has room for two.
        const float lines = message->frame().size.height / 19.0f;
        EXPECT_GE(lines, static_cast<float>(c.minLines)) << c.message;
        EXPECT_LE(lines, static_cast<float>(c.maxLines)) << c.message;
        // Each alert is removed before the next is shown, so they do not stack up.
        AlertView::removeAllAlerts();
    }
}

} // namespace
