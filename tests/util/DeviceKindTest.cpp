/*
 * Checks how Util sorts devices into tablets, tall phones and other phones, and how it gives the
 * screen size in whole points. The tests set an idiom and a screen through the fixture, or install
 * a whole device profile, and then ask the helpers. The idiom is decisive for a tablet; without
 * the Pad idiom the screen height separates the two kinds of phone. Answers must follow each
 * change of device at once, so a helper that cached its first answer would fail here.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/util/DeviceTestSupport.h"

namespace {

using ui::UserInterfaceIdiom;
using Util::DeviceKind;

class DeviceKindTest : public utiltest::DeviceHelpersTest {};

struct KindCase {
    const char* what;
    std::optional<UserInterfaceIdiom> idiom; // none: the device does not answer the idiom
    std::optional<ui::Size> screen;          // none: no main screen
    // In each row at most one of the two flags is true, and kind agrees with them: iPad goes with
    // Tablet, iPhone5 with TallPhone, neither with OtherPhone.
    bool iPad;
    bool iPhone5;
    DeviceKind kind;
};

// Height alone does not make a tall phone: at 1024 points the Pad idiom gives Tablet, while the
// Phone idiom or none gives TallPhone. A height of 480.9 still counts as 480, and a missing screen
// is not tall.
const KindCase kKindCases[] = {
    {"phone 480 high", UserInterfaceIdiom::Phone, ui::Size{320, 480}, false, false, DeviceKind::OtherPhone},
    {"phone 568 high", UserInterfaceIdiom::Phone, ui::Size{320, 568}, false, true, DeviceKind::TallPhone},
    {"phone a fraction over 480", UserInterfaceIdiom::Phone, ui::Size{320, 480.9f}, false, false, DeviceKind::OtherPhone},
    {"phone idiom on a tablet's screen", UserInterfaceIdiom::Phone, ui::Size{768, 1024}, false, true, DeviceKind::TallPhone},
    {"no idiom at all, 480 high", std::nullopt, ui::Size{320, 480}, false, false, DeviceKind::OtherPhone},
    {"no idiom at all, 1024 high", std::nullopt, ui::Size{768, 1024}, false, true, DeviceKind::TallPhone},
    {"tablet", UserInterfaceIdiom::Pad, ui::Size{768, 1024}, true, false, DeviceKind::Tablet},
    {"tablet with a short screen", UserInterfaceIdiom::Pad, ui::Size{320, 480}, true, false, DeviceKind::Tablet},
    {"phone without a main screen", UserInterfaceIdiom::Phone, std::nullopt, false, false, DeviceKind::OtherPhone},
    {"tablet without a main screen", UserInterfaceIdiom::Pad, std::nullopt, true, false, DeviceKind::Tablet},
};

TEST_F(DeviceKindTest, KindFollowsTheIdiomAndTheScreenHeight)
{
    for (const auto& c : kKindCases) {
        SCOPED_TRACE(c.what);
        setIdiom(c.idiom);
        setScreen(c.screen);
        EXPECT_EQ(Util::isIPad(), c.iPad);
        EXPECT_EQ(Util::isIPhone5(), c.iPhone5);
        EXPECT_EQ(Util::getDeviceKind(), c.kind);
    }
}

TEST_F(DeviceKindTest, ScreenSizeInWholePointsCutTowardZero)
{
    struct Case {
        std::optional<ui::Size> screen;
        int width, height;
    };
    // 0.75 becomes 0, which rounding to the nearest would make 1. Without a main screen both sizes
    // are 0.
    const Case cases[] = {
        {ui::Size{320, 480}, 320, 480},   {ui::Size{320.5f, 568.99f}, 320, 568}, {ui::Size{768, 1024}, 768, 1024},
        {ui::Size{0.75f, 0.25f}, 0, 0},   {std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        setScreen(c.screen);
        EXPECT_EQ(Util::getFrameWidth(), c.width);
        EXPECT_EQ(Util::getFrameHeight(), c.height);
    }
}

TEST_F(DeviceKindTest, EveryAnswerFollowsTheDeviceInstalledNow)
{
    // A profile brings its screen along with the device, so the width changes without a call to
    // setScreen. The result of named() is dereferenced unchecked, so the name must be a known one.
    ui::installDeviceProfile(*ui::DeviceProfile::named("tablet"));
    EXPECT_EQ(Util::getDeviceKind(), DeviceKind::Tablet);
    EXPECT_EQ(Util::getFrameWidth(), 768);
    ui::installDeviceProfile(*ui::DeviceProfile::named("tall"), "7.0.4");
    EXPECT_EQ(Util::getDeviceKind(), DeviceKind::TallPhone);
    EXPECT_TRUE(Util::isOS7());
    ui::installDeviceProfile(*ui::DeviceProfile::named("phone"));
    EXPECT_EQ(Util::getDeviceKind(), DeviceKind::OtherPhone);
    EXPECT_EQ(Util::getFrameHeight(), 480);
}

} // namespace
