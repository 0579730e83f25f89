#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/TavrelAppDelegate.h"
#include "platform/backend/sdl/FontLibrary.h"
#include "platform/backend/sdl/TextLayout.h"
#include "platform/backend/sdl/TextTextures.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "screens/RootViewController.h"
#include "tests/app/AppTestSupport.h"

namespace {

using screens::ScreenId;

// Every screen of the real program on every device kind, as the window holds it once the
// screen has arrived: each visible label's text, set with the system font through the same
// line breaking the window's painter uses, fits its frame, and each visible view lies inside
// the window.
class LayoutFitTest : public apptest::AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Views whose place is fixed by the program's own rules and that reach past the window's
    // edge by those rules, by the name the driver shows or the outlet; their subviews with them.
    struct Exception {
        const char* view;
        const char* reason;
    };
    static constexpr Exception kOutsideAllowed[] = {
        {"IAdBannerView", "a 320 x 50 network banner centred on the 300 x 48 in-house banner at y 24 starts at y -1"},
        {"MobFoxBannerView", "the tall phone's bottom banner is centred 5 points left of the screen's middle"},
    };

    struct Fault {
        std::string what;
    };

    static std::string nameOf(const ui::View& view)
    {
        if (!view.outletName().empty()) return view.outletName();
        if (!view.name().empty()) return view.name();
        return view.className();
    }

    static std::string pathOf(const ui::View& view)
    {
        std::string path = nameOf(view);
        for (auto parent = view.superview(); parent; parent = parent->superview()) path = nameOf(*parent) + "/" + path;
        return path;
    }

    static bool outsideAllowed(const ui::View& view)
    {
        for (const ui::View* v = &view; v; v = v->superview().get()) {
            const std::string name = nameOf(*v);
            if (std::any_of(std::begin(kOutsideAllowed), std::end(kOutsideAllowed),
                            [&](const Exception& e) { return name == e.view; }))
                return true;
        }
        return false;
    }

    // A backdrop covers the whole window; a picture larger than the window is cut at its edges
    // as a background is, with nothing on it that must be seen.
    static bool backdrop(const ui::Rect& box, const ui::Rect& window)
    {
        return box.minX() <= window.minX() && box.minY() <= window.minY() && box.maxX() >= window.maxX() &&
               box.maxY() >= window.maxY();
    }

    // The view's bounds in window points, through every transform above it.
    static ui::Rect inWindow(const ui::View& view)
    {
        const ui::Rect b = view.bounds();
        const ui::Point corners[] = {view.convertPoint({b.minX(), b.minY()}, nullptr),
                                     view.convertPoint({b.maxX(), b.minY()}, nullptr),
                                     view.convertPoint({b.minX(), b.maxY()}, nullptr),
                                     view.convertPoint({b.maxX(), b.maxY()}, nullptr)};
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const auto& p : corners) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return ui::Rect(x0, y0, x1 - x0, y1 - y0);
    }

    static sdl::MeasureText measureWith(TTF_Font* font)
    {
        return [font](std::string_view piece) {
            int width = 0;
            const std::string line(piece);
            if (TTF_SizeUTF8(font, line.c_str(), &width, nullptr) != 0) return 0;
            return width;
        };
    }

    // A text in `font` within `area` (points; the window at scale 1, one pixel a point) with at
    // most `maxLines` lines (0: as many as the height holds), as the painter sets it; empty when
    // it fits.
    static std::string misfit(const std::string& text, const ui::Font& font, ui::Size area, int maxLines)
    {
        if (text.empty() || font.size <= 0) return {};
        const int pixelSize = static_cast<int>(std::lround(font.size));
        TTF_Font* face = sdl::FontLibrary::shared().font(font.bold, pixelSize);
        if (!face) return "no font";
        const auto measure = measureWith(face);
        const int width = std::max(1, static_cast<int>(std::floor(area.width + 0.5f)));
        if (maxLines == 1) {
            std::string single = text;
            std::replace(single.begin(), single.end(), '\n', ' ');
            const int needed = measure(single);
            if (needed > width) return "one line " + std::to_string(needed) + " wide in " + std::to_string(width);
            return {};
        }
        const int lineHeight = sdl::TextTextures::lineHeight(font.bold, pixelSize);
        const auto lines = sdl::breakLines(text, width, 0, measure);
        const int held = maxLines > 0 ? maxLines : std::max(1, static_cast<int>(std::floor(area.height / lineHeight + 0.05f)));
        const int needed = static_cast<int>(lines.size());
        if (needed * lineHeight > area.height + 0.05f * lineHeight || needed > held)
            return std::to_string(needed) + " lines of " + std::to_string(lineHeight) + " in " +
                   std::to_string(static_cast<int>(area.height)) + " high (" + std::to_string(held) + " held)";
        return {};
    }

    void checkTree(const std::shared_ptr<ui::View>& view, const ui::Rect& window, bool scrolled, std::vector<Fault>& faults)
    {
        if (view->isHidden() || view->alpha() <= 0) return;
        const ui::Rect box = inWindow(*view);
        const bool empty = box.size.width <= 0 || box.size.height <= 0;
        if (!scrolled && !empty && !backdrop(box, window) && !outsideAllowed(*view) &&
            (box.minX() < window.minX() - 0.5f || box.minY() < window.minY() - 0.5f || box.maxX() > window.maxX() + 0.5f ||
             box.maxY() > window.maxY() + 0.5f)) {
            faults.push_back({pathOf(*view) + " lies outside the window: [" + std::to_string(box.minX()) + ", " +
                              std::to_string(box.minY()) + ", " + std::to_string(box.size.width) + ", " +
                              std::to_string(box.size.height) + "]"});
        }
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            if (auto why = misfit(label->text(), label->font(), label->bounds().size, label->numberOfLines()); !why.empty())
                faults.push_back({pathOf(*view) + " \"" + label->text() + "\": " + why});
            return;
        }
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            // The title shares the button's width with its image, 4 points apart.
            ui::Size area = button->bounds().size;
            const std::string title = button->currentTitle();
            if (const auto image = button->currentImage(); image && !title.empty())
                area.width -= std::min(image->width(), area.width) + 4;
            if (auto why = misfit(title, button->titleLabel()->font(), area, 1); !why.empty())
                faults.push_back({pathOf(*view) + " title \"" + title + "\": " + why});
        }
        const bool inScroll = scrolled || std::dynamic_pointer_cast<ui::ScrollView>(view) != nullptr;
        for (const auto& sub : view->subviews()) checkTree(sub, window, inScroll, faults);
    }

    void expectFits(const std::string& screen)
    {
        SCOPED_TRACE(screen);
        const auto window = delegate->window();
        ASSERT_TRUE(window);
        std::vector<Fault> faults;
        checkTree(window, window->frame(), false, faults);
        for (const auto& fault : faults) ADD_FAILURE() << GetParam() << " " << screen << ": " << fault.what;
    }

    // The visible view of the window with the outlet, or null.
    static std::shared_ptr<ui::View> withOutlet(const std::shared_ptr<ui::View>& view, const std::string& outlet)
    {
        if (view->isHidden()) return nullptr;
        if (view->outletName() == outlet) return view;
        for (const auto& sub : view->subviews())
            if (auto found = withOutlet(sub, outlet)) return found;
        return nullptr;
    }

    // A finger's tap on the middle of a view, through the window.
    void tap(const ui::View& view)
    {
        const ui::Rect bounds = view.bounds();
        const ui::Point middle = view.convertPoint({bounds.midX(), bounds.midY()}, nullptr);
        delegate->window()->touchBegan(middle);
        runFor(0.05);
        delegate->window()->touchEnded(middle);
        runFor(0.5);
    }

    void arriveAt(ScreenId id, double seconds = 1.1)
    {
        delegate->rootVC()->toggleView(id);
        runFor(seconds);
    }

    std::shared_ptr<app::TavrelAppDelegate> delegate;
};

TEST_P(LayoutFitTest, EveryScreenFitsTheWindow)
{
    useDevice(GetParam());
    delegate = launch();
    runFor(2.0);
    expectFits("menu");

    arriveAt(ScreenId::Help);
    expectFits("help");
    arriveAt(ScreenId::Menu);

    arriveAt(ScreenId::Select);
    expectFits("theme choice");
    arriveAt(ScreenId::Menu);

    arriveAt(ScreenId::Awards);
    expectFits("awards");
    arriveAt(ScreenId::Menu);

    arriveAt(ScreenId::Scores);
    expectFits("scores");
    arriveAt(ScreenId::Menu);

    arriveAt(ScreenId::Game, 4.0); // the curl, ready, go and the clock running
    expectFits("game");

    const auto pause = withOutlet(delegate->window(), "pauseBtn");
    ASSERT_TRUE(pause);
    tap(*pause);
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    expectFits("pause alert");
    alerts.front()->dismissWithClickedButtonIndex(alerts.front()->numberOfButtons() - 1); // resume
    ASSERT_TRUE(ui::AlertView::visibleAlerts().empty());

    runFor(300); // the clock runs out: the game-over panel
    ASSERT_TRUE(withOutlet(delegate->window(), "gameoverReplayBtn"));
    expectFits("game over");
}

INSTANTIATE_TEST_SUITE_P(EveryDeviceKind, LayoutFitTest, ::testing::Values("phone", "tall", "tablet"));

} // namespace
