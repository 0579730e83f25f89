/*
 * Exercises a banner that cycles through a fixed table of pictures, one row every 8 seconds, and
 * opens the store page of the row showing when it is tapped. Each view is built with a frame and
 * an optional exclude key; rows with that key are dropped at creation, so the view's index counts
 * the kept rows and not the table's. The tests move the fixture's clock with runFor, then read the
 * index, the image and the URLs recorded by the shared application. Many expected values are
 * looked up in the table and the settings instead of being written out.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kit/ads/MyAdsView.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "tests/kit/AdTestSupport.h"
#include "util/Util.h"

namespace {

using kit::MyAdsView;

class MyAdsViewTest : public adtest::AdTest {
protected:
    // An empty string stands for a missing image, so callers can compare names without a null
    // check first.
    std::string shownPicture(const MyAdsView& view) const
    {
        const auto& image = view.adsImage()->image();
        return image ? image->name() : std::string();
    }
    const std::vector<std::string>& opened() const { return ui::Application::shared().openedURLs(); }
};

TEST_F(MyAdsViewTest, TheTableHolds17RowsIn9GroupsWithThisGamesGroupLast)
{
    const auto table = MyAdsView::table();
    ASSERT_EQ(table.size(), 17u);
    std::vector<std::string> groups;
    std::map<std::string, int> sizes;
    std::set<std::string> pictureNames, storeIds;
    for (const auto& row : table) {
        // A key is pushed whenever it differs from the row before, so a key split over two runs
        // would be pushed twice: groups would reach 10 while sizes stayed at 9.
        if (groups.empty() || groups.back() != row.excludeKey) groups.push_back(row.excludeKey);
        ++sizes[row.excludeKey];
        EXPECT_TRUE(std::string(row.imgName).ends_with("_ad.png")) << row.imgName;
        pictureNames.insert(row.imgName);
        const std::string id = fnd::Settings::shared().string(row.storeIdSetting);
        EXPECT_FALSE(id.empty()) << row.storeIdSetting;
        // npos means that no character other than a digit was found. An empty id would pass this
        // too, hence the separate check before it.
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << row.storeIdSetting;
        storeIds.insert(id);
    }
    EXPECT_EQ(groups.size(), 9u);
    EXPECT_EQ(sizes.size(), 9u); // each key in one run of rows
    for (const auto& [key, count] : sizes) {
        EXPECT_GE(count, 1) << key;
        EXPECT_LE(count, 3) << key;
    }
    // Sets drop duplicates, so 17 entries from 17 rows prove that no picture and no store id is
    // used twice.
    EXPECT_EQ(pictureNames.size(), 17u);
    EXPECT_EQ(storeIds.size(), 17u);
    EXPECT_EQ(groups.back(), "tavrel");
    EXPECT_STREQ(table[15].imgName, "tavro_ad.png");
    EXPECT_STREQ(table[15].storeIdSetting, "store.id.full");
    EXPECT_STREQ(table[16].imgName, "tavrolite_ad.png");
    EXPECT_STREQ(table[16].storeIdSetting, "store.id.lite");
}

TEST_F(MyAdsViewTest, TheExcludeKeyDropsItsRowsAndTheRestAreNumberedInOrder)
{
    struct Case {
        std::optional<std::string> exclude;
        std::size_t rows;
    };
    // Excluding "tavrel" drops 2 of the 17 rows and "orbisk" 3. An unknown key, no key and the key
    // in capitals drop none, since the match is exact.
    for (const auto& [exclude, rows] : {Case{"tavrel", 15}, Case{"orbisk", 14}, Case{"nothing", 17}, Case{std::nullopt, 17},
                                        Case{"TAVREL", 17}}) {
        SCOPED_TRACE(exclude.value_or("(none)"));
        auto view = MyAdsView::create({0, 0, 300, 48}, exclude);
        ASSERT_EQ(view->adsArray().size(), rows);
        // Walks the whole table while i counts the kept rows, so it runs ahead of i by the number
        // of excluded rows already passed.
        std::size_t tableRow = 0;
        for (std::size_t i = 0; i < rows; ++i, ++tableRow) {
            while (exclude && MyAdsView::table()[tableRow].excludeKey == *exclude) ++tableRow;
            const auto& ad = view->adsArray()[i];
            EXPECT_EQ(ad.idx(), static_cast<int>(i));
            EXPECT_EQ(ad.imgName(), MyAdsView::table()[tableRow].imgName);
            EXPECT_EQ(ad.appId(), fnd::Settings::shared().string(MyAdsView::table()[tableRow].storeIdSetting));
        }
    }
}

TEST_F(MyAdsViewTest, ThePictureAndTapAreaCoverTheFrameGiven)
{
    auto view = MyAdsView::create({0, 0, 300, 48}, std::string("tavrel"));
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 300, 48}));
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0], view->adsImage());
    EXPECT_EQ(view->subviews()[1], view->adsButton());
    EXPECT_EQ(view->adsImage()->frame(), (ui::Rect{0, 0, 300, 48}));
    EXPECT_EQ(view->adsImage()->contentMode(), ui::ContentMode::ScaleToFill);
    EXPECT_EQ(view->adsButton()->frame(), (ui::Rect{0, 0, 300, 48}));
    EXPECT_EQ(view->adsButton()->buttonType(), ui::ButtonType::Custom);
    EXPECT_FALSE(view->adsButton()->showsTouchWhenHighlighted());
    EXPECT_TRUE(view->adsButton()->isEnabled());
    // No time has passed yet: the first row shows from creation on, not from the first tick.
    EXPECT_EQ(shownPicture(*view), "glimble_ad.png");
}

TEST_F(MyAdsViewTest, EveryEightSecondsTheNextOfThe15RowsShowsAndAfter120SecondsTheFirstAgain)
{
    auto view = MyAdsView::create({0, 0, 300, 48}, std::string("tavrel"));
    // The picture before the first tick is entry 0, so 15 ticks give the 16 entries that expected
    // is built with.
    std::vector<std::string> shown{shownPicture(*view)};
    for (int tick = 1; tick <= 15; ++tick) {
        // Each period is split into 7.9 and 0.1 seconds to show that the index holds until just
        // before the tick and moves on it. At tick 15 the index is 15 % 15 = 0, the first row
        // again.
        runFor(7.9);
        EXPECT_EQ(view->adsIdx(), tick - 1);
        runFor(0.1);
        EXPECT_EQ(view->adsIdx(), tick % 15);
        shown.push_back(shownPicture(*view));
    }
    std::vector<std::string> expected;
    for (int i = 0; i <= 15; ++i) expected.push_back(MyAdsView::table()[i % 15].imgName);
    EXPECT_EQ(shown, expected); // tavro_ad.png and tavrolite_ad.png never show
    EXPECT_EQ(now(), 120.0);
}

TEST_F(MyAdsViewTest, ATapOpensTheStorePageOfTheRowShowingThen)
{
    window = ui::View::make<ui::Window>(ui::Rect{0, 0, 320, 480});
    auto view = MyAdsView::create({0, 0, 300, 48}, std::string("tavrel"));
    window->addSubview(view);
    // The point lies inside the 300 by 48 banner, so this tap travels through the window instead
    // of calling adsButtonClicked directly.
    window->touchBegan({150, 20});
    window->touchEnded({150, 20});
    runFor(16); // two rows on
    window->touchBegan({150, 20});
    window->touchEnded({150, 20});
    EXPECT_EQ(opened(), (std::vector<std::string>{Util::getAppStoreLink(view->adsArray()[0].appId()),
                                                   Util::getAppStoreLink(view->adsArray()[2].appId())}));
    EXPECT_EQ(view->adsArray()[2].appId(), fnd::Settings::shared().string("store.id.orbisk"));
}

TEST_F(MyAdsViewTest, WithAnEmptyListThereIsNoPictureAndTicksAndTapsDoNothing)
{
    auto view = MyAdsView::create({0, 0, 300, 48}, std::string("tavrel"));
    view->releaseAllAds();
    // Rotation and tap are called directly first; the 20 seconds after them are long enough for
    // two timer periods, at 8 and 16 seconds.
    view->rotateAds();
    view->adsButtonClicked();
    runFor(20);
    EXPECT_EQ(view->adsIdx(), 0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(MyAdsViewTest, AMissingPictureLeavesTheImageEmptyWhileItsRowShowsButTheTapStillOpensIt)
{
    // Assigning alone would build the new resources before destroying the old ones; the reset
    // keeps the two from overlapping. The list names the picture to leave out.
    pictures.reset();
    pictures = std::make_unique<adtest::PictureResources>(std::vector<std::string>{"glimblelite_ad.png"});
    auto view = MyAdsView::create({0, 0, 300, 48}, std::string("tavrel"));
    EXPECT_EQ(shownPicture(*view), "glimble_ad.png");
    runFor(8);
    EXPECT_EQ(view->adsImage()->image(), nullptr);
    view->adsButtonClicked();
    EXPECT_EQ(opened(), (std::vector<std::string>{Util::getAppStoreLink(fnd::Settings::shared().string("store.id.glimblelite"))}));
    // The row without a picture keeps its full 8 seconds, and the next tick brings a picture back.
    runFor(8);
    EXPECT_EQ(shownPicture(*view), "orbisk_ad.png");
}

TEST_F(MyAdsViewTest, TheTimerStopsWhenTheBannerGoes)
{
    auto view = MyAdsView::create({0, 0, 300, 48}, std::string("tavrel"));
    // This copy of the pointer keeps the timer alive past the view, so its state can still be read
    // afterwards.
    auto timer = view->myadsTimer();
    ASSERT_TRUE(timer && timer->isValid());
    EXPECT_EQ(timer->timeInterval(), 8.0);
    std::weak_ptr<MyAdsView> gone = view;
    view.reset();
    EXPECT_TRUE(gone.expired()); // the timer does not keep it alive
    EXPECT_FALSE(timer->isValid());
    // A tick still pending would fall within these 30 seconds, when the view no longer exists.
    runFor(30);
}

} // namespace
