/*
 * Checks Util's image lookup by file name and the layout name it chooses for a device. The bundle
 * and the image cache are shared by the whole process, so the fixture points the bundle at the
 * test fixtures and empties both again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/media/Image.h"
#include "tests/util/DeviceTestSupport.h"

namespace {

class ImagesAndLayoutNamesTest : public utiltest::DeviceHelpersTest {
protected:
    void SetUp() override
    {
        DeviceHelpersTest::SetUp();
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(std::filesystem::path(TAVRO_SOURCE_DIR) / "tests" / "fixtures");
        // Without this, an image cached by an earlier test could answer in place of the fixture
        // folder.
        media::Image::clearCache();
    }
    void TearDown() override
    {
        media::Image::clearCache();
        fnd::Bundle::main().reset();
        DeviceHelpersTest::TearDown();
    }
};

TEST_F(ImagesAndLayoutNamesTest, ImageByItsFileNameOrNullWhenThereIsNone)
{
    const auto image = Util::getImage("fixture_button.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "fixture_button.png");
    // Compares pointers, so a second load with equal pixels would fail.
    EXPECT_EQ(Util::getImage("fixture_button.png"), image); // the same picture every time
    EXPECT_EQ(Util::getImage("no_such_picture.png"), nullptr);
    EXPECT_EQ(Util::getImage(""), nullptr);
}

TEST_F(ImagesAndLayoutNamesTest, TabletLayoutNamesGetTheirSuffix)
{
    struct Case {
        std::optional<ui::UserInterfaceIdiom> idiom;
        std::optional<ui::Size> screen;
        const char* name;
    };
    // The suffix depends on the idiom and not on the height: a phone of 568 points, or a device
    // without an idiom, keeps the plain name.
    const Case cases[] = {
        {ui::UserInterfaceIdiom::Pad, ui::Size{768, 1024}, "ScoresViewController-iPad"},
        {ui::UserInterfaceIdiom::Phone, ui::Size{320, 480}, "ScoresViewController"},
        {ui::UserInterfaceIdiom::Phone, ui::Size{320, 568}, "ScoresViewController"}, // "-568h" is the caller's
        {std::nullopt, ui::Size{320, 568}, "ScoresViewController"},
    };
    for (const auto& c : cases) {
        setIdiom(c.idiom);
        setScreen(c.screen);
        EXPECT_EQ(Util::getNibName("ScoresViewController"), c.name);
    }
}

} // namespace
