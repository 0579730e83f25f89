/*
 * Gives the ad client tests one recorder for the callbacks of four networks and a fixture with a
 * window to show ads in. SetUp puts the process-wide settings, bundle, image cache, application
 * and device profile into a known state, and TearDown clears them again so that nothing leaks into
 * the next test. A test makes a client from networks, hands it recorder, turns the loop, and
 * compares the strings it takes. Taps go in through the window, so views receive them as they
 * would a finger.
 */
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/clients/ads/AdNetworks.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace adclienttest {

// Every callback of every ad network, written down in order as "who: what".
class Recorder : public ads::iad::BannerViewDelegate,
                 public ads::admob::BannerViewDelegate,
                 public ads::greystripe::AdDelegate,
                 public ads::mobfox::BannerViewDelegate,
                 public ads::mobfox::VideoInterstitialViewControllerDelegate {
public:
    void bannerViewDidLoadAd(ads::iad::BannerView&) override { events.push_back("iad: loaded"); }
    void bannerViewDidFailToReceiveAdWithError(ads::iad::BannerView&, const ads::AdError& error) override
    {
        events.push_back("iad: failed " + error.description);
    }
    // Records the question and then answers it with allowAction, so a test can refuse an ad's
    // action and still see that it was asked.
    bool bannerViewActionShouldBegin(ads::iad::BannerView&, bool willLeave) override
    {
        events.push_back(std::string("iad: should begin") + (willLeave ? " leaving" : ""));
        return allowAction;
    }
    void bannerViewActionDidFinish(ads::iad::BannerView&) override { events.push_back("iad: finished"); }

    void adViewDidReceiveAd(ads::admob::BannerView&) override { events.push_back("admob: loaded"); }
    void adViewDidFailToReceiveAdWithError(ads::admob::BannerView&, const ads::AdError& error) override
    {
        events.push_back("admob: failed " + error.description);
    }
    void adViewWillPresentScreen(ads::admob::BannerView&) override { events.push_back("admob: will present"); }
    void adViewDidDismissScreen(ads::admob::BannerView&) override { events.push_back("admob: dismissed"); }

    // The client asks for this id, so a test changes appId to control what is sent; an empty one
    // stands for an application without an id.
    std::string greystripeAppId() override { return appId; }
    // Hands out the fixture's root controller, which SetUp stores in presenter; it is null before
    // that.
    ui::ViewController* greystripeBannerDisplayViewController() override { return presenter; }
    void greystripeAdFetchSucceeded(ads::greystripe::Ad&) override { events.push_back("greystripe: fetched"); }
    void greystripeAdFetchFailed(ads::greystripe::Ad&, int code) override
    {
        events.push_back("greystripe: failed " + std::to_string(code));
    }
    void greystripeAdClickedThrough(ads::greystripe::Ad&) override { events.push_back("greystripe: clicked"); }
    void greystripeBannerAdWillExpand(ads::greystripe::Ad&) override { events.push_back("greystripe: will expand"); }
    void greystripeBannerAdDidCollapse(ads::greystripe::Ad&) override { events.push_back("greystripe: collapsed"); }

    // Banner and video share publisherId, so one assignment changes the id for both.
    std::string publisherIdForMobFoxBannerView(ads::mobfox::BannerView&) override { return publisherId; }
    void mobfoxBannerViewDidLoadMobFoxAd(ads::mobfox::BannerView&) override { events.push_back("mobfox: loaded"); }
    void mobfoxBannerViewDidLoadRefreshedAd(ads::mobfox::BannerView&) override { events.push_back("mobfox: refreshed"); }
    void mobfoxBannerViewDidFailToReceiveAdWithError(ads::mobfox::BannerView&, const ads::AdError& error) override
    {
        events.push_back("mobfox: failed " + error.description);
    }
    void mobfoxBannerViewActionWillPresent(ads::mobfox::BannerView&) override { events.push_back("mobfox: will present"); }
    void mobfoxBannerViewActionDidFinish(ads::mobfox::BannerView&) override { events.push_back("mobfox: finished"); }

    std::string publisherIdForMobFoxVideoInterstitialView(ads::mobfox::VideoInterstitialViewController&) override
    {
        return publisherId;
    }
    void mobfoxVideoInterstitialViewDidLoadMobFoxAd(ads::mobfox::VideoInterstitialViewController&, int type) override
    {
        events.push_back("video: loaded " + std::to_string(type));
    }
    void mobfoxVideoInterstitialViewDidFailToReceiveAdWithError(ads::mobfox::VideoInterstitialViewController&,
                                                                const ads::AdError& error) override
    {
        events.push_back("video: failed " + error.description);
    }
    void mobfoxVideoInterstitialViewDidDismissScreen(ads::mobfox::VideoInterstitialViewController&) override
    {
        events.push_back("video: dismissed");
    }

    // Returns the events so far and leaves the list empty, so that the next comparison sees just
    // what happened since.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    // Tests also look at this directly to wait for the first event, or for a number of events,
    // without consuming them.
    std::vector<std::string> events;
    std::string appId = "01234567-89ab-cdef-0123-456789abcdef";
    std::string publisherId = "0123456789abcdef0123456789abcdef";
    // A borrowed pointer; the fixture's root owns the controller.
    ui::ViewController* presenter = nullptr;
    bool allowAction = true;
};

// A phone, a window with a root controller, the pictures "ad_one.png" and "ad_two.png", and
// settings with no ad server, on a manual clock.
class AdClientTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        // The base comes first, and its TearDown last, so the manual loop surrounds the rest of
        // the fixture's work.
        ManualLoopTest::SetUp();
        // Log lines are dropped, as many tests provoke failures on purpose.
        fnd::setLogSink([](const std::string&) {});
        fnd::Settings::shared().reset();
        ui::Application::shared().reset();
        ui::installDeviceProfile(*ui::DeviceProfile::named("phone"));
        // The files are in place before their directory is given to the bundle below.
        for (const char* name : {"ad_one.png", "ad_two.png"}) writePicture(resources.path() / "images" / name);
        resources.write("images/broken.png", "not a picture");
        fnd::Bundle::main().reset();
        // Picture names repeat from test to test while the directory is new each time, so a cached
        // image must not answer for a fresh file.
        media::Image::clearCache();
        fnd::Bundle::main().addResourceDirectory(resources.path());

        // The window starts at the origin and is 320 points wide, so the centre of a banner along
        // its top edge is (160, 25).
        window = ui::View::make<ui::Window>(ui::Rect{0, 0, 320, 480});
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        recorder->presenter = root.get();
    }
    void TearDown() override
    {
        // The window and its controllers go while the loop, bundle and settings they may use are
        // still set up; the shared state is reset after them.
        window.reset();
        root.reset();
        fnd::RunLoop::main().reset();
        fnd::Bundle::main().reset();
        media::Image::clearCache();
        ui::Application::shared().reset();
        ui::installDeviceProfile(ui::DeviceProfile::defaultProfile());
        fnd::Settings::shared().reset();
        fnd::setLogSink({});
        ManualLoopTest::TearDown();
    }

    // Writes only the start of a PNG, its signature and the beginning of the header, with no pixel
    // data. That is enough for tests that look at a picture's name and frame, but not for one that
    // reads pixels.
    static void writePicture(const std::filesystem::path& file)
    {
        // The images directory does not exist for the first picture; for the second this call
        // changes nothing.
        std::filesystem::create_directories(file.parent_path());
        const std::array<unsigned char, 24> head{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                                 'I', 'H', 'D', 'R', 0, 0, 2, 0x80, 0, 0, 0, 100};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(head.data()), head.size());
    }

    // Presses and lifts at one point, given in the window's coordinates. Both calls are made
    // before it returns, so a test can check the effect of a tap right away.
    void tap(ui::Point point)
    {
        window->touchBegan(point);
        window->touchEnded(point);
    }

    // A member, so the directory outlives TearDown and is still there while the bundle and image
    // cache are being cleared.
    testsupport::TempDir resources;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    // Shared, since clients take it as their delegate; the one object converts to the delegate
    // type of each network.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<ads::AdNetworks> networks = ads::AdNetworks::standard();
};

} // namespace adclienttest
