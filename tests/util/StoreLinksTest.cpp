/*
 * Checks that the store link takes its host from the settings and its form from the system
 * version.
 */
#include <gtest/gtest.h>

#include "tests/util/DeviceTestSupport.h"

namespace {

class StoreLinksTest : public utiltest::DeviceHelpersTest {
protected:
    void SetUp() override
    {
        DeviceHelpersTest::SetUp();
        // Has to follow the base SetUp, which resets the settings and would wipe the host.
        fnd::Settings::shared().set("store.host", "store.example.net");
    }
};

TEST_F(StoreLinksTest, StoreAppLinkFromOS7On)
{
    setVersion("7.0");
    EXPECT_EQ(Util::getAppStoreLink("100000001"), "itms-apps://store.example.net/app/id100000001");
    setVersion("10.3.1");
    EXPECT_EQ(Util::getAppStoreLink("42"), "itms-apps://store.example.net/app/id42");
}

TEST_F(StoreLinksTest, WebProductPageBefore)
{
    setVersion("6.1");
    EXPECT_EQ(Util::getAppStoreLink("100000001"),
              "http://store.example.net/WebObjects/MZStore.woa/wa/viewSoftware?id=100000001&mt=8");
}

TEST_F(StoreLinksTest, AnIdCannotChangeTheLinksShape)
{
    setVersion("6.1");
    // The escapes %26, %3D and %23 keep the whole text inside the id parameter, so mt=8 remains
    // the only mt. In the app link below, %2F keeps the id to one path segment.
    EXPECT_EQ(Util::getAppStoreLink("1&mt=9#x"),
              "http://store.example.net/WebObjects/MZStore.woa/wa/viewSoftware?id=1%26mt%3D9%23x&mt=8");
    setVersion("7.0");
    EXPECT_EQ(Util::getAppStoreLink("1/../x y"), "itms-apps://store.example.net/app/id1%2F..%2Fx%20y");
}

} // namespace
