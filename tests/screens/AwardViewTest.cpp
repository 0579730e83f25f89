/*
 * Builds award rows straight from AwardView::create and compares what they show with figures
 * worked out by hand. No row is given a size: width and height come from the device in use, so a
 * test picks its device before it creates a row. One fraction drives the percentage text, the bar
 * length and the completed flag, and the flag in turn decides the row's colours, icon and number.
 */
#include <gtest/gtest.h>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/AwardView.h"
#include "screens/AwardViewHeight.h"
#include "tests/support/ShellTest.h"

namespace {

using screens::AwardView;

class AwardViewTest : public testsupport::ShellTest {};

TEST_F(AwardViewTest, TheRowHeightIsEightyOnATabletAndSixtyOnPhones)
{
    const struct {
        const char* device;
        int height;
    } cases[] = {{"phone", 60}, {"tall", 60}, {"tablet", 80}};
    for (const auto& c : cases) {
        useDevice(c.device);
        EXPECT_EQ(Util::getAwardViewHeight(), c.height) << c.device;
    }
}

// Text and completion follow the rounded percentage, while the bar follows the clamped but
// unrounded fraction. So 0.995 gives 99.5, shown as "100%" and completed, yet the bar stays at 216
// * 0.995 = 214.92 points. Just below, 0.9949 gives 99.49, which rounds down to "99%" and leaves
// the row open.
TEST_F(AwardViewTest, TheFractionIsClampedAndRoundedIntoPercentBarAndCompletion)
{
    // On a 320-point phone a full bar is 216 points long.
    const struct {
        double fraction;
        const char* percentText;
        float barWidth;
        bool completed;
    } cases[] = {
        {1.7, "100%", 216.0f, true},
        {1.0, "100%", 216.0f, true},
        {0.995, "100%", 216.0f * 0.995f, true},
        {0.9949, "99%", 216.0f * 0.9949f, false},
        {0.005, "1%", 216.0f * 0.005f, false},
        {0.0049, "0%", 216.0f * 0.0049f, false},
        {0.0, "0%", 0.0f, false},
        {-0.2, "0%", 0.0f, false},
    };
    useDevice("phone");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        const auto row = AwardView::create(4, "Read the instruction", "Get record score of 25000", "button03.png", c.fraction);
        EXPECT_EQ(row->percentLabel()->text(), c.percentText);
        // The fraction is a double and the width a float, so the product is compared within a
        // small tolerance, not exactly.
        EXPECT_NEAR(row->percentBar()->frame().size.width, c.barWidth, 1e-4);
        EXPECT_EQ(row->completed(), c.completed);
    }
}

TEST_F(AwardViewTest, RowsLieInTheListByTheirIdWithTheSubviewsPlacedFromWidthAndHeight)
{
    const struct {
        const char* device;
        float w, h;
    } cases[] = {{"phone", 320, 60}, {"tall", 320, 60}, {"tablet", 768, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Must come before the rows are made, as they take their size from the current device.
        useDevice(c.device);
        const float w = c.w, h = c.h;
        const auto first = AwardView::create(0, "First strike", "Play one game", "button00.png", 1.0);
        const auto last = AwardView::create(35, "In need of therapy", "Get record score of 1000000", "button03.png", 0.5);
        EXPECT_EQ(first->frame(), ui::Rect(0, 0, w, h));
        EXPECT_EQ(last->frame(), ui::Rect(0, 35 * h, w, h)); // 2100 on phones, 2800 on a tablet
        EXPECT_EQ(last->idx(), 35);

        EXPECT_EQ(last->awardIcon()->frame(), ui::Rect(5, 5, h - 10, h - 10));
        EXPECT_EQ(last->awardIdx()->frame(), ui::Rect(5, 5, h - 10, h - 10));
        EXPECT_EQ(last->awardTitle()->frame(), ui::Rect(h, 2, w - h, 21));
        EXPECT_EQ(last->awardDesc()->frame(), ui::Rect(h, 23, w - h, 17));
        // The background ends at w - 40, which leaves 5 points before the percentage label that
        // starts at w - 35.
        EXPECT_EQ(last->percentBg()->frame(), ui::Rect(h, 42, w - h - 40, 13));
        // The bar sits 2 points inside its background on each side, so a full one is 4 points
        // shorter: w - h - 44. At one half that is 108 points on a phone and 322 on a tablet.
        EXPECT_EQ(last->percentBar()->frame(), ui::Rect(h + 2, 44, (w - h - 44) * 0.5f, 9));
        EXPECT_EQ(last->percentLabel()->frame(), ui::Rect(w - 35, 40, 35, 15));

        // Back to front: the number over the icon, the bar over its background.
        const std::vector<std::shared_ptr<ui::View>> order = {last->awardIcon(), last->awardIdx(), last->awardTitle(),
                                                              last->awardDesc(), last->percentBg(), last->percentBar(),
                                                              last->percentLabel()};
        // Compares the pointers themselves, so an extra, missing or reordered subview fails here.
        EXPECT_EQ(last->subviews(), order);
    }
}

TEST_F(AwardViewTest, ACompletedRowShowsItsMedalAndNumberAnIncompleteOneTheQuestionMark)
{
    useDevice("tall");
    const auto done = AwardView::create(0, "First strike", "Play one game", "button00.png", 1.0);
    EXPECT_EQ(done->backgroundColor(), (ui::Color{0.87109375f, 1.0f, 0.5625f, 1.0f}));
    ASSERT_TRUE(done->awardIcon()->image());
    EXPECT_EQ(done->awardIcon()->imageName(), "button00.png");
    // The number shown is the id plus one, padded to two digits: id 0 reads "01" and id 35 reads
    // "36".
    EXPECT_EQ(done->awardIdx()->text(), "01");
    EXPECT_EQ(done->awardIdx()->font(), ui::Font::systemFont(17));
    EXPECT_EQ(done->awardIdx()->textColor(), ui::Color::darkGray());
    EXPECT_EQ(done->percentBg()->backgroundColor(), ui::Color::darkGray());
    EXPECT_EQ(done->percentBar()->backgroundColor(), ui::Color::green());
    EXPECT_EQ(AwardView::create(35, "In need of therapy", "", "button03.png", 1.0)->awardIdx()->text(), "36");

    const auto open = AwardView::create(5, "Pressed for time", "Match the items 100 times", "button00.png", 0.3);
    EXPECT_EQ(open->backgroundColor(), ui::Color::lightGray());
    ASSERT_TRUE(open->awardIcon()->image());
    // An open row does not use the icon name it was created with, here "button00.png", but the
    // shared question mark picture.
    EXPECT_EQ(open->awardIcon()->imageName(), "award_incomplete.png");
    EXPECT_EQ(open->awardIdx()->text(), "?");
    EXPECT_EQ(open->awardIdx()->font(), ui::Font::systemFont(24));
    EXPECT_EQ(open->awardIdx()->textColor(), ui::Color::white());
    EXPECT_EQ(open->percentBg()->backgroundColor(), ui::Color::gray());
    EXPECT_EQ(open->percentBar()->backgroundColor(), ui::Color::yellow());

    EXPECT_EQ(open->awardTitle()->text(), "Pressed for time");
    EXPECT_EQ(open->awardTitle()->font(), ui::Font::systemFont(17));
    EXPECT_EQ(open->awardTitle()->textColor(), ui::Color::black());
    EXPECT_EQ(open->awardDesc()->text(), "Match the items 100 times");
    EXPECT_EQ(open->awardDesc()->font(), ui::Font::systemFont(12));
    EXPECT_EQ(open->awardDesc()->textColor(), ui::Color::darkGray());
    // These labels lie over the row's coloured background, so each must be clear to let it show
    // through.
    for (const auto& label : {open->awardIdx(), open->awardTitle(), open->awardDesc(), open->percentLabel()}) {
        EXPECT_EQ(label->backgroundColor(), ui::Color::clear());
        EXPECT_EQ(label->baselineAdjustment(), ui::BaselineAdjustment::AlignCenters);
    }
    EXPECT_EQ(open->awardIdx()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(open->awardTitle()->textAlignment(), ui::TextAlignment::Left);
}

} // namespace
