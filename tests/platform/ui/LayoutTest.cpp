/*
 * Checks how JSON layouts become view trees and how view controllers own, present and lose those
 * views. A controller registers its outlets and actions with a Binder, the builder creates the
 * views and matches their names against those registrations, and a mismatch in either direction
 * rejects the whole layout with a ResourceError. The later tests build views directly and follow
 * the responder chain, appearance calls and the links from views back to controllers. The bundle
 * and the image cache are process-wide, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "platform/media/Image.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/FixtureController.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::FixtureController;
using ui::Rect;
using ui::View;

class LayoutTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so its loop is there for the whole
        // life of the bundle and image state.
        ManualLoopTest::SetUp();
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(std::filesystem::path(TAVRO_SOURCE_DIR) / "tests" / "fixtures");
        // An image cached by an earlier test could otherwise stand in for one from the fixtures
        // folder.
        media::Image::clearCache();
    }
    void TearDown() override
    {
        fnd::Bundle::main().reset();
        media::Image::clearCache();
        ManualLoopTest::TearDown();
    }
};

TEST_F(LayoutTest, FixtureLoadsIntoItsControllerWithOutletsAndActionsBound)
{
    auto controller = std::make_shared<FixtureController>();
    EXPECT_FALSE(controller->isViewLoaded());
    auto view = controller->view();
    // The order matters: names are registered before the views are built, and viewDidLoad runs
    // only once the outlets are set, so it may use them.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"bindings", "viewDidLoad with outlets"}));
    EXPECT_EQ(controller->view(), view); // loads once
    EXPECT_EQ(view->viewController(), controller);
    EXPECT_EQ(view->backgroundColor(), *ui::Color::parse("#102030"));
    ASSERT_EQ(view->subviews().size(), 8u);

    EXPECT_EQ(controller->logoImg->imageName(), "fixture_logo.png");
    EXPECT_FLOAT_EQ(controller->logoImg->image()->width(), 50);
    EXPECT_EQ(controller->logoImg->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(controller->titleLabel->text(), "A fixture title");
    EXPECT_EQ(controller->titleLabel->font(), ui::Font::boldSystemFont(20));
    EXPECT_EQ(controller->titleLabel->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(controller->titleLabel->baselineAdjustment(), ui::BaselineAdjustment::AlignCenters);
    EXPECT_EQ(controller->titleLabel->shadowOffset(), (ui::Size{2, 2}));
    EXPECT_EQ(controller->titleLabel->numberOfLines(), 2);
    EXPECT_EQ(controller->titleLabel->outletName(), "titleLabel");
    EXPECT_EQ(controller->playBtn->currentTitle(), "Play");
    EXPECT_EQ(controller->playBtn->titleForState(ui::ControlState::Highlighted), "Pressed");
    EXPECT_EQ(controller->playBtn->currentBackgroundImage()->name(), "fixture_button.png");
    EXPECT_EQ(controller->playBtn->tag(), 3);
    EXPECT_TRUE(controller->playBtn->showsTouchWhenHighlighted());
    EXPECT_TRUE(controller->promoView->isHidden());
    EXPECT_FLOAT_EQ(controller->promoView->subviews().at(0)->alpha(), 0.5f);
    EXPECT_EQ(controller->scrollView->contentSize(), (ui::Size{320, 400}));
    EXPECT_TRUE(controller->busyIndicator->isAnimating());
    EXPECT_EQ(controller->titleBar->title(), "Fixture");
    // Reached by its position among the subviews, so inserting a view before it in the fixture
    // breaks this check.
    auto second = std::dynamic_pointer_cast<ui::Button>(view->subviews().at(3));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(second->name(), "second play");

    // Actions are bound: a tap on the button runs the controller's action.
    auto window = View::make<ui::Window>(Rect{0, 0, 320, 480});
    // Touches enter at the window and are hit-tested downwards, so the loaded view has to be in
    // one before the button can be tapped.
    window->addSubview(view);
    window->touchBegan({120, 120});
    window->touchEnded({120, 120});
    EXPECT_EQ(controller->plays, 1);
    // The fixture starts this view hidden, and hidden views are passed over by hit testing;
    // without this line the tap would not reach it.
    controller->promoView->setHidden(false);
    window->touchBegan({10, 250});
    window->touchEnded({10, 250});
    EXPECT_EQ(controller->promos, 1);
}

// One faulty layout and the error it must give. The view is the root of the layout, "where" is the
// path from the top of the document to the faulty element, and "says" is a part of the message. An
// empty path means that the fault belongs to the layout as a whole.
struct Problem {
    const char* what;
    json view;
    const char* where;
    const char* says;
};

// Registers one Label outlet "scoreLabel" and one action "playBtnClicked".
void registerSmall(ui::Binder& b, std::shared_ptr<ui::Label>& label)
{
    // The binder has to write to the caller's variable during buildLayout, so label must outlive
    // that call.
    b.outlet("scoreLabel", label);
    b.action("playBtnClicked", [] {});
}

// A list of one view is passed as json::array({view}): clang reads a plain {view} as a copy of the view.
json screen(json subviews) { return {{"class", "View"}, {"frame", {0, 0, 320, 480}}, {"subviews", std::move(subviews)}}; }

// Together these two satisfy both names of registerSmall. A case that lists them first and adds a
// faulty third view therefore fails for that view alone, at index 2, which gives the path
// "/view/subviews/2".
const json kScore = {{"class", "Label"}, {"frame", {0, 0, 10, 10}}, {"outlet", "scoreLabel"}};
const json kPlay = {{"class", "Button"}, {"frame", {0, 0, 10, 10}}, {"action", "playBtnClicked"}};

TEST_F(LayoutTest, BrokenLayoutFilesAreRejectedNamingTheFileAndTheView)
{
    // Where a case leaves out kScore or kPlay, either the omission is the fault or another view
    // takes over the name. In "wrong type" the faulty button itself carries playBtnClicked, so it
    // sits at index 1. A missing outlet and an action that no control sends have no view to point
    // at, so their path is empty. Nested faults extend the path: the label inside the third view
    // is "/view/subviews/2/subviews/0", and a navigation item ends in "/item".
    const Problem problems[] = {
        {"unknown class", screen({kScore, kPlay, {{"class", "Slider"}, {"frame", {0, 0, 1, 1}}}}), "/view/subviews/2",
         "unknown class \"Slider\""},
        {"property of another class", screen({kScore, kPlay, {{"class", "Label"}, {"frame", {0, 0, 1, 1}}, {"image", "x.png"}}}),
         "/view/subviews/2", "property \"image\" does not apply to a Label"},
        {"wrong type", screen({kScore, {{"class", "Button"}, {"frame", {0, 0, 1, 1}}, {"action", "playBtnClicked"}, {"enabled", "yes"}}}),
         "/view/subviews/1", "property \"enabled\": expected true or false"},
        {"bad colour", screen({kScore, kPlay, {{"class", "View"}, {"frame", {0, 0, 1, 1}}, {"backgroundColor", "#12345"}}}),
         "/view/subviews/2", "expected a colour"},
        {"bad frame", screen({kScore, kPlay, {{"class", "View"}, {"frame", {0, 0, 1}}}}), "/view/subviews/2",
         "property \"frame\""},
        {"no frame", screen({kScore, kPlay, {{"class", "View"}}}), "/view/subviews/2", "needs a \"frame\""},
        {"missing picture", screen({kScore, kPlay, {{"class", "ImageView"}, {"frame", {0, 0, 1, 1}}, {"image", "nothing.png"}}}),
         "/view/subviews/2", "no picture \"nothing.png\""},
        {"missing outlet", screen(json::array({kPlay})), "", "outlet \"scoreLabel\" is missing"},
        {"outlet nobody takes",
         screen({kScore, kPlay, {{"class", "View"}, {"frame", {0, 0, 1, 1}}, {"subviews", {{{"class", "Label"}, {"frame", {0, 0, 1, 1}}, {"outlet", "timeLabel"}}}}}}),
         "/view/subviews/2/subviews/0", "outlet \"timeLabel\" is not taken"},
        {"outlet of the wrong class", screen({{{"class", "Button"}, {"frame", {0, 0, 1, 1}}, {"outlet", "scoreLabel"}}, kPlay}),
         "/view/subviews/0", "outlet \"scoreLabel\" is a Button"},
        {"outlet twice", screen({kScore, kPlay, kScore}), "/view/subviews/2", "appears twice"},
        {"action nobody binds", screen({kScore, kPlay, {{"class", "Button"}, {"frame", {0, 0, 1, 1}}, {"action", "helpBtnClicked"}}}),
         "/view/subviews/2", "action \"helpBtnClicked\" is not bound"},
        {"bound action no control sends", screen(json::array({kScore})), "", "action \"playBtnClicked\" is bound by the controller"},
        {"action on a plain view", screen({kScore, kPlay, {{"class", "ImageView"}, {"frame", {0, 0, 1, 1}}, {"action", "playBtnClicked"}}}),
         "/view/subviews/2", "applies only to controls"},
        {"navigation item outlet of the wrong kind",
         screen({kPlay, {{"class", "NavigationBar"}, {"frame", {0, 0, 1, 1}}, {"item", {{"title", "T"}, {"outlet", "scoreLabel"}}}}}),
         "/view/subviews/1/item", "outlet \"scoreLabel\" is a NavigationItem"},
        {"window inside", screen({kScore, kPlay, {{"class", "Window"}, {"frame", {0, 0, 1, 1}}}}), "/view/subviews/2",
         "only be the root"},
        {"bad localized text", screen({kScore, kPlay, {{"class", "Label"}, {"frame", {0, 0, 1, 1}}, {"text", {{"key", "X"}}}}}),
         "/view/subviews/2", "property \"text\""},
    };
    for (const auto& p : problems) {
        SCOPED_TRACE(p.what);
        // New for each case, so an outlet set by one layout cannot hide or cause a failure in the
        // next.
        std::shared_ptr<ui::Label> label;
        ui::Binder binder;
        registerSmall(binder, label);
        try {
            ui::buildLayout(json{{"view", p.view}}, "Broken.json", binder);
            ADD_FAILURE() << "loaded";
        } catch (const fnd::ResourceError& e) {
            // The name is only the label passed to buildLayout; no such file is read here.
            EXPECT_EQ(e.file(), "Broken.json");
            EXPECT_EQ(e.where(), p.where);
            EXPECT_NE(std::string(e.what()).find(p.says), std::string::npos) << e.what();
        }
        // In the unknown class case the valid scoreLabel comes before the faulty view and must
        // still stay unset. Outlets can therefore be assigned only after the whole layout has been
        // accepted.
        EXPECT_EQ(label, nullptr); // nothing is bound from a rejected file
    }

    // The same small screen, correct, loads.
    std::shared_ptr<ui::Label> label;
    ui::Binder binder;
    registerSmall(binder, label);
    // Shows that the rejections above come from the faults and not from the shared parts or the
    // registrations.
    auto root = ui::buildLayout(json{{"view", screen({kScore, kPlay})}}, "Good.json", binder);
    EXPECT_EQ(label, root->subviews().at(0));
}

TEST_F(LayoutTest, MissingAndMalformedFilesAreNamed)
{
    ui::Binder binder;
    try {
        // loadLayout takes a name without an extension, and the error reports it with ".json"
        // added.
        ui::loadLayout("NoSuchViewController", binder);
        FAIL();
    } catch (const fnd::ResourceError& e) {
        EXPECT_EQ(e.file(), "NoSuchViewController.json");
    }
    const testsupport::TempDir folder;
    // The comma before the closing brace is not valid JSON, and the outer object is never closed,
    // so parsing fails before any view is looked at.
    const auto file = folder.write("BrokenViewController.json", "{\"view\": {\"class\": \"View\",}");
    try {
        ui::loadLayoutFile(file, binder);
        FAIL();
    } catch (const fnd::ResourceError& e) {
        // A file given by path is reported by that full path, unlike one looked up by name.
        EXPECT_EQ(e.file(), file.string());
    }
}

TEST_F(LayoutTest, PresentationOverAControllerSendsItsAppearanceCalls)
{
    auto window = View::make<ui::Window>(Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto menu = std::make_shared<FixtureController>();
    // This also puts the controller's view into the window, which sets off loading and the first
    // appearance calls; the log is cleared afterwards to leave only what the presentation causes.
    window->setRootViewController(menu);
    EXPECT_EQ(menu->view()->superview(), window);
    menu->log.clear();

    auto ad = std::make_shared<FixtureController>();
    menu->presentViewController(ad);
    EXPECT_EQ(menu->presentedViewController(), ad);
    EXPECT_EQ(ad->presentingViewController(), menu);
    EXPECT_EQ(ad->view()->superview(), window);
    // Last among the subviews means in front of the others, so the presented view covers the
    // presenter's.
    EXPECT_EQ(window->subviews().back(), ad->view());
    EXPECT_EQ(ad->view()->frame(), window->bounds());
    // Each controller keeps its own log, so the order of calls is checked within a controller but
    // not between the two.
    EXPECT_EQ(menu->log, (std::vector<std::string>{"willDisappear", "didDisappear"}));
    EXPECT_EQ(ad->log, (std::vector<std::string>{"bindings", "viewDidLoad with outlets", "willAppear", "didAppear"}));

    menu->log.clear();
    // The presenter must learn of this too: its link to the presented controller is cleared and it
    // gets its appearance calls again.
    ad->dismissViewController(); // from the presented side
    EXPECT_EQ(menu->log, (std::vector<std::string>{"willAppear", "didAppear"}));
    EXPECT_EQ(ad->log.back(), "didDisappear");
    EXPECT_EQ(ad->view()->superview(), nullptr);
    EXPECT_EQ(menu->presentedViewController(), nullptr);
}

TEST_F(LayoutTest, ControllerTouchesComeFromItsViewAndGoOnToTheSuperview)
{
    // Stands above the controller's view and counts the touches that are passed on to it.
    struct Catcher : View {
        void touchesBegan(const ui::Touch&) override { ++caught; }
        int caught = 0;
    };
    struct Screen : ui::ViewController {
        void touchesBegan(const ui::Touch& t) override
        {
            ++began;
            // The base implementation passes the touch on to the next responder. Without this call
            // it would stop at the controller and the container's count would stay 0.
            ViewController::touchesBegan(t);
        }
        int began = 0;
    };
    auto window = View::make<ui::Window>(Rect{0, 0, 320, 480});
    auto container = View::make<Catcher>();
    container->setFrame({0, 0, 320, 480});
    auto screenController = std::make_shared<Screen>();
    auto view = screenController->view();
    view->setFrame({0, 0, 320, 480});
    // The touch at (20, 20) hits this plain tile. From there it climbs through the controller's
    // view to the controller, then to the container, so each count must be exactly 1.
    auto tile = View::make(Rect{10, 10, 40, 40});
    view->addSubview(tile);
    container->addSubview(view);
    window->addSubview(container);
    window->touchBegan({20, 20});
    window->touchEnded({20, 20});
    EXPECT_EQ(screenController->began, 1);
    EXPECT_EQ(container->caught, 1);
}

TEST_F(LayoutTest, LinksBackToAControllerLapseWithIt)
{
    auto container = View::make(Rect{0, 0, 320, 480});
    auto presenter = std::make_shared<ui::ViewController>();
    auto presented = std::make_shared<ui::ViewController>();
    std::shared_ptr<View> view = presenter->view();
    container->addSubview(view);
    presenter->presentViewController(presented);
    // While a view has a controller, the controller comes next in the chain, ahead of the
    // superview.
    ASSERT_EQ(view->nextResponder(), presenter);
    ASSERT_EQ(presented->presentingViewController(), presenter);

    // This was the only owner, so the controller is destroyed here. Neither its view nor the
    // controller it presented may keep it alive, and both must read null afterwards instead of a
    // dangling pointer.
    presenter.reset(); // the view stays in the tree, the presented controller stays alive
    EXPECT_EQ(view->viewController(), nullptr);
    EXPECT_EQ(view->nextResponder(), container) << "a touch goes on to the superview";
    EXPECT_EQ(presented->presentingViewController(), nullptr);
    presented->dismissViewController(); // nothing to go back to: does nothing
    // Dismissing without a presenter leaves the view loaded.
    EXPECT_TRUE(presented->isViewLoaded());

    // A view handed to another controller no longer leads back to the first.
    auto first = std::make_shared<ui::ViewController>();
    auto second = std::make_shared<ui::ViewController>();
    auto shared = View::make();
    first->setView(shared);
    // The view's back link now belongs to the second controller. When the first gives up the view
    // on the next line, it must clear the link only if it still points to itself; otherwise the
    // second controller would drop out of the chain.
    second->setView(shared);
    first->setView(View::make());
    EXPECT_EQ(shared->viewController(), second);
}

TEST_F(LayoutTest, AControllerNoSharedPointerHoldsTakesNoView)
{
    // No shared_ptr owns this controller, so a view could not hold a link that lapses with it. The
    // call must throw before a view is kept, which is why isViewLoaded stays false.
    ui::ViewController onTheStack;
    EXPECT_THROW(onTheStack.view(), std::logic_error);
    EXPECT_FALSE(onTheStack.isViewLoaded());
}

} // namespace
