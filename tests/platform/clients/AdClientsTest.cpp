/*
 * Runs the ad clients of four networks against a small HTTP server on the loopback interface, or
 * against no server. A test stores the server's address in the network's host setting before it
 * asks for an ad, then turns the run loop until the recorder has an event, because replies come
 * over a real socket. Timers follow the manual clock instead, moved with runFor. From there the
 * tests follow an ad from its request through its picture, a tap and its full screen to the
 * closing callback, and cover failures, refreshes and owners that go away early.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/clients/ads/AdScreen.h"
#include "platform/clients/ads/GreystripeClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/clients/AdClientTestSupport.h"
#include "tests/platform/clients/LoopbackAdServer.h"

namespace {

using adserver::runLoopUntil;
using Events = std::vector<std::string>;

class AdClientsTest : public adclienttest::AdClientTest {
protected:
    // Null both when the root presents nothing and when it presents some other kind of controller.
    std::shared_ptr<ads::AdScreenController> presented() const
    {
        return std::dynamic_pointer_cast<ads::AdScreenController>(root->presentedViewController());
    }
    // Closes the screen the way a user does, by tapping its button, and checks that the root is
    // free again. A failed assertion here ends just this helper, not the test that called it.
    void closeScreen()
    {
        // This reference keeps the screen alive through the tap that dismisses it.
        auto screen = presented();
        ASSERT_TRUE(screen);
        tap(screen->closeButton()->frame().center());
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Adds the banner to the root's view at the top and waits for the recorder's next event.
    bool waitForEvent() { return runLoopUntil([&] { return !recorder->events.empty(); }); }
    // The centre (160, 25) lays a 320 by 50 banner over the window's top strip, where the tests
    // tap. The banner goes on top of views added earlier.
    template <class Banner>
    void place(const std::shared_ptr<Banner>& banner)
    {
        banner->setCenter({160, 25});
        root->view()->addSubview(banner);
    }
};

// The description in the errors of iAd, AdMob and MobFox; Greystripe reports a number instead.
const std::string kNoServer = "no ad server is set";

// Starts eight clients with no host set. Six of them have the recorder and give one failure each;
// the two interstitials of iAd and AdMob have no delegate and are checked further down by trying
// to present them.
TEST_F(AdClientsTest, WithoutAHostEveryClientFailsOnTheNextTurnAndNothingIsPresented)
{
    // No load call follows for iAd: the banner asks for its ad by itself, and its failure is among
    // those expected below.
    auto iadBanner = networks->makeIAdBannerView({});
    iadBanner->setDelegate(recorder);
    auto iadAd = networks->makeIAdInterstitialAd();
    auto admobBanner = networks->makeAdMobBannerView(ads::admob::AdSize::SmartBannerPortrait);
    admobBanner->setDelegate(recorder);
    admobBanner->loadRequest(ads::admob::Request::request());
    auto admobAd = networks->makeAdMobInterstitial();
    admobAd->loadRequest(ads::admob::Request::request());
    auto greyBanner = networks->makeGreystripeBannerView(recorder);
    // Fetching is a separate interface reached by a cast. As a cast to a reference it throws
    // std::bad_cast when the object lacks the interface, so a wrong type fails the test here.
    dynamic_cast<ads::Fetching&>(*greyBanner).fetch();
    auto greyAd = networks->makeGreystripeFullscreenAd(recorder);
    dynamic_cast<ads::Fetching&>(*greyAd).fetch();
    auto mobBanner = networks->makeMobFoxBannerView();
    // The address is set first, because assigning the delegate is what sends the request.
    mobBanner->setRequestURL(ads::mobfox::bannerRequestURL());
    mobBanner->setDelegate(recorder); // asks at once by default
    auto mobVideo = networks->makeMobFoxVideoInterstitial();
    mobVideo->setDelegate(recorder);
    // For the video the order does not matter, as nothing is asked until requestAd.
    mobVideo->setRequestURL(ads::mobfox::videoRequestURL());
    dynamic_cast<ads::AdRequesting&>(*mobVideo).requestAd();

    EXPECT_TRUE(recorder->events.empty()); // never within the call
    fnd::RunLoop::main().runDue();
    // A second pass picks up work that the first one queued.
    fnd::RunLoop::main().runDue();
    std::vector<std::string> events = recorder->take();
    // The order among separate clients is not part of the check, so the events are sorted to match
    // the alphabetical list.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (Events{"admob: failed " + kNoServer, "greystripe: failed 2", "greystripe: failed 2",
                              "iad: failed " + kNoServer, "mobfox: failed " + kNoServer, "video: failed " + kNoServer}));

    EXPECT_FALSE(iadAd->isLoaded());
    // Presenting without an ad must be harmless for each kind: the calls return, Greystripe's with
    // false, and the root stays free.
    iadAd->presentFromViewController(*root);
    dynamic_cast<ads::RootPresenting&>(*admobAd).presentFromRootViewController(*root);
    EXPECT_FALSE(dynamic_cast<ads::Displaying&>(*greyAd).displayFromViewController(*root));
    mobVideo->presentAd(ads::mobfox::kAdvertTypeVideo);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AdClientsTest, AFetchWithoutAnApplicationIdFailsWithItsOwnCode)
{
    // No host is set here either, yet the code is 5 and not the 2 of the test above: the missing
    // id is reported ahead of the missing server.
    recorder->appId.clear();
    auto banner = networks->makeGreystripeBannerView(recorder);
    dynamic_cast<ads::Fetching&>(*banner).fetch();
    auto ad = networks->makeGreystripeFullscreenAd(recorder);
    dynamic_cast<ads::Fetching&>(*ad).fetch();
    fnd::RunLoop::main().runDue();
    EXPECT_EQ(recorder->take(), (Events{"greystripe: failed 5", "greystripe: failed 5"}));
}

// A port on the loopback interface on which nothing listens.
int closedPort()
{
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Holds the buffer's size going in and the address's size coming out; the call fills in the
    // port that was picked.
    socklen_t length = sizeof address;
    ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socketFd);
    // The socket was bound but never listened, so a connection to this port is refused. The port
    // is turned from network to host byte order for use in text.
    return ntohs(address.sin_port);
}

// One server reply and the Greystripe failure code it must lead to. The name also becomes the end
// of the test's name.
struct CodeCase {
    const char* name;
    adserver::LoopbackAdServer::Reply reply;
    int code;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of CodeCase; a failure
// then shows the case's name instead of its raw bytes.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

// Adds the table's parameter to the ad fixture, so each case runs with its own window, recorder
// and server.
class GreystripeCodeTest : public AdClientsTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(GreystripeCodeTest, AServersAnswerBecomesTheFailureCode)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    // Reply and host are both in place before the fetch, since the client needs the host to reach
    // the server.
    server.answer(ads::greystripe::kBannerPath, GetParam().reply);
    fnd::Settings::shared().set(ads::greystripe::kHostSetting, server.host());
    auto banner = networks->makeGreystripeBannerView(recorder);
    dynamic_cast<ads::Fetching&>(*banner).fetch();
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"greystripe: failed " + std::to_string(GetParam().code)}));
}

// The badAd case has status 200 but names a picture the fixture did not write, and must end in the
// same code as a plain 500. The last argument makes names such as
// Replies/GreystripeCodeTest.AServersAnswerBecomesTheFailureCode/noAd, so a case's name must be
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Replies, GreystripeCodeTest,
                         ::testing::Values(CodeCase{"noAd", {204, ""}, ads::greystripe::kNoAd},
                                           CodeCase{"refused", {403, ""}, ads::greystripe::kFetchingDisabled},
                                           CodeCase{"serverError", {500, "oops"}, ads::greystripe::kServerError},
                                           CodeCase{"badAd", {200, R"({"image": "none.png"})"}, ads::greystripe::kServerError}),
                         [](const ::testing::TestParamInfo<CodeCase>& c) { return std::string(c.param.name); });

TEST_F(AdClientsTest, NoConnectionIsGreystripesRetriedNetworkCode)
{
    // The address is well formed and has a host, so the failure comes from the connection itself:
    // code 1, apart from the 2 given when no host is set.
    fnd::Settings::shared().set(ads::greystripe::kHostSetting, "127.0.0.1:" + std::to_string(closedPort()));
    auto banner = networks->makeGreystripeBannerView(recorder);
    dynamic_cast<ads::Fetching&>(*banner).fetch();
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"greystripe: failed 1"}));
}

// Sends four requests to one server, which tells the networks apart by path. The ids hold a space
// and an ampersand on purpose: unescaped, the ampersand in pub&id would end the parameter p after
// "pub".
TEST_F(AdClientsTest, EachRequestCarriesItsNetworksIdEscaped)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    for (const char* setting : {ads::admob::kHostSetting, ads::greystripe::kHostSetting, ads::mobfox::kHostSetting})
        fnd::Settings::shared().set(setting, server.host());
    recorder->publisherId = "pub&id";

    auto admob = networks->makeAdMobBannerView(ads::admob::AdSize::SmartBannerPortrait);
    admob->setAdUnitID("unit id");
    admob->setDelegate(recorder);
    admob->loadRequest(ads::admob::Request::request());
    auto greystripe = networks->makeGreystripeFullscreenAd(recorder);
    dynamic_cast<ads::Fetching&>(*greystripe).fetch();
    auto mobfox = networks->makeMobFoxBannerView();
    mobfox->setRequestURL(ads::mobfox::bannerRequestURL());
    // Must come before setDelegate, which would otherwise send the request at once.
    mobfox->setAllowDelegateAssignmentToRequestAd(false);
    mobfox->setDelegate(recorder);
    auto video = networks->makeMobFoxVideoInterstitial();
    video->setRequestURL(ads::mobfox::videoRequestURL());
    video->setDelegate(recorder);
    dynamic_cast<ads::AdRequesting&>(*video).requestAd();
    // The AdMob banner, the Greystripe ad and the video give one event each. No replies were
    // prepared, so the number of events is checked and not their text.
    ASSERT_TRUE(runLoopUntil([&] { return recorder->events.size() == 3; }));
    EXPECT_TRUE(server.requests().size() == 3); // the MobFox banner did not ask on its own
    // Asked by hand, the same banner does send its request, the fourth.
    mobfox->requestAd();
    ASSERT_TRUE(runLoopUntil([&] { return recorder->events.size() == 4; }));

    auto requests = server.requests();
    // The requests travel on their own connections, so their order of arrival is not fixed.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (Events{"/admob/banner?unit=unit%20id", "/greystripe/fullscreen?app=01234567-89ab-cdef-0123-456789abcdef",
                                "/request.php?p=pub%26id", "/vrequest.php?p=pub%26id"}));
}

// A button of the same size lies behind the banner and counts taps. The count rises to 1 while the
// banner is empty and must stay at 1 once the ad has loaded, which shows that the banner has begun
// to take the taps itself.
TEST_F(AdClientsTest, ABannerWithoutAnAdLetsTapsThroughAndOneWithAnAdDrawsItAndOpensItsScreen)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    server.answer(ads::admob::kBannerPath, {200, adserver::adReply("ad_one.png", "https://ads.example.net/1")});
    fnd::Settings::shared().set(ads::admob::kHostSetting, server.host());
    auto behind = ui::View::make<ui::Button>(ui::Rect{0, 0, 320, 50});
    int behindTaps = 0;
    behind->addAction([&] { ++behindTaps; });
    root->view()->addSubview(behind);

    auto banner = networks->makeAdMobBannerView(ads::admob::AdSize::SmartBannerPortrait);
    // The portrait smart banner takes its size when made, before an ad arrives; on this phone that
    // is the full 320 points of width.
    EXPECT_EQ(banner->frame().size, (ui::Size{320, 50}));
    banner->setDelegate(recorder);
    // The controller that will present the ad's screen when the banner is tapped.
    banner->setRootViewController(root);
    place(banner);
    tap({160, 25});
    EXPECT_EQ(behindTaps, 1);

    banner->loadRequest(ads::admob::Request::request());
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"admob: loaded"}));
    // The loaded ad is drawn by an image view that is the banner's first subview and fills it.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(banner->subviews().at(0));
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->name(), "ad_one.png");
    EXPECT_EQ(picture->frame(), (ui::Rect{0, 0, 320, 50}));

    tap({160, 25});
    EXPECT_EQ(behindTaps, 1);
    EXPECT_EQ(recorder->take(), (Events{"admob: will present"}));
    auto screen = presented();
    ASSERT_TRUE(screen);
    // The screen carries the address from the server's reply, so the tap led to this ad.
    EXPECT_EQ(screen->content().clickURL, "https://ads.example.net/1");
    tap({160, 25}); // the banner lies under the ad's screen now
    EXPECT_TRUE(recorder->events.empty());
    closeScreen();
    EXPECT_EQ(recorder->take(), (Events{"admob: dismissed"}));
}

// Takes iAd, Greystripe and MobFox through loading, a tap and closing, one after another at the
// same spot. Each banner is removed before the next is placed, so that a tap meets just one of
// them.
TEST_F(AdClientsTest, EveryBannerTellsItsDelegateAboutEnteringAndLeavingItsAd)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    // One reply serves the three networks, each asking at its own path.
    const auto ad = adserver::LoopbackAdServer::Reply{200, adserver::adReply("ad_two.png", "https://ads.example.net/2")};
    for (const char* path : {ads::iad::kBannerPath, ads::greystripe::kBannerPath, ads::mobfox::kBannerRequestPath})
        server.answer(path, ad);
    for (const char* setting : {ads::iad::kHostSetting, ads::greystripe::kHostSetting, ads::mobfox::kHostSetting})
        fnd::Settings::shared().set(setting, server.host());

    auto iad = networks->makeIAdBannerView({});
    iad->setRequiredContentSizeIdentifiers({ads::iad::kContentSizeIdentifierPortrait});
    iad->setCurrentContentSizeIdentifier(ads::iad::kContentSizeIdentifierPortrait);
    iad->setDelegate(recorder);
    EXPECT_EQ(iad->frame().size, (ui::Size{320, 50}));
    place(iad);
    ASSERT_TRUE(waitForEvent()); // it loads by itself
    EXPECT_EQ(recorder->take(), (Events{"iad: loaded"}));
    // A refusal by the delegate stops the action after the question: no screen appears, and no
    // finished event follows.
    recorder->allowAction = false;
    tap({160, 25});
    EXPECT_EQ(recorder->take(), (Events{"iad: should begin"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    recorder->allowAction = true;
    tap({160, 25});
    // Closing without an assertion between is enough, as closeScreen itself fails if the tap
    // opened no screen.
    closeScreen();
    EXPECT_EQ(recorder->take(), (Events{"iad: should begin", "iad: finished"}));
    iad->removeFromSuperview();

    auto greystripe = networks->makeGreystripeBannerView(recorder);
    dynamic_cast<ads::Fetching&>(*greystripe).fetch();
    place(greystripe);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"greystripe: fetched"}));
    tap({160, 25});
    closeScreen();
    // The tap gives the first two events, in this order, and closing the screen gives the third.
    EXPECT_EQ(recorder->take(), (Events{"greystripe: clicked", "greystripe: will expand", "greystripe: collapsed"}));
    greystripe->removeFromSuperview();

    auto mobfox = networks->makeMobFoxBannerView();
    mobfox->setRequestURL(ads::mobfox::bannerRequestURL());
    mobfox->setDelegate(recorder);
    place(mobfox);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"mobfox: loaded"}));
    tap({160, 25});
    closeScreen();
    EXPECT_EQ(recorder->take(), (Events{"mobfox: will present", "mobfox: finished"}));
}

// The reply asks for a refresh after 30 seconds. Moving the clock by 29.9 leaves the request count
// at 1, and 0.1 more sends the second request.
TEST_F(AdClientsTest, AMobFoxBannerRefreshesWhenTheServerSaysButNotWhileItsScreenIsOpen)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    server.answer(ads::mobfox::kBannerRequestPath,
                  {200, adserver::adReply("ad_one.png", "https://ads.example.net/1", R"(, "refresh": 30)")});
    fnd::Settings::shared().set(ads::mobfox::kHostSetting, server.host());
    auto banner = networks->makeMobFoxBannerView();
    banner->setRequestURL(ads::mobfox::bannerRequestURL());
    banner->setDelegate(recorder);
    place(banner);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"mobfox: loaded"}));

    runFor(29.9);
    EXPECT_EQ(server.requests().size(), 1u);
    runFor(0.1);
    // The clock only starts the request; its reply still has to come over the socket, so the test
    // waits for it.
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"mobfox: refreshed"}));

    tap({160, 25}); // open: the next refresh waits
    // Drops the event for the opening screen, which another test covers.
    recorder->take();
    // Twice the refresh time passes with the screen open, and the count stays at 2.
    runFor(60);
    EXPECT_EQ(server.requests().size(), 2u);
    closeScreen();
    EXPECT_EQ(recorder->take(), (Events{"mobfox: finished"}));
    // After closing, another full 30 seconds bring the next refresh.
    runFor(30);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"mobfox: refreshed"}));
}

// Shows that a full-screen ad can be presented once per load, for AdMob, Greystripe and the MobFox
// video in turn.
TEST_F(AdClientsTest, FullScreenAdsPresentOnceLoadedAndAreUsedUp)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    // The extra advertType comes back as the number in "video: loaded 1"; the same reply serves
    // the other two networks.
    const auto ad = adserver::LoopbackAdServer::Reply{
        200, adserver::adReply("ad_two.png", "https://ads.example.net/2", R"(, "advertType": 1)")};
    for (const char* path : {ads::admob::kInterstitialPath, ads::greystripe::kFullscreenPath, ads::mobfox::kVideoRequestPath})
        server.answer(path, ad);
    for (const char* setting : {ads::admob::kHostSetting, ads::greystripe::kHostSetting, ads::mobfox::kHostSetting})
        fnd::Settings::shared().set(setting, server.host());

    auto admob = networks->makeAdMobInterstitial();
    // Refers to the same object as admob, so it is valid for as long as admob is held.
    auto& presenting = dynamic_cast<ads::RootPresenting&>(*admob);
    presenting.presentFromRootViewController(*root); // declined before the load
    EXPECT_EQ(root->presentedViewController(), nullptr);
    admob->loadRequest(ads::admob::Request::request());
    // This interstitial has no delegate, so its own state is polled instead of the recorder.
    ASSERT_TRUE(runLoopUntil([&] { return admob->isReady(); }));
    presenting.presentFromRootViewController(*root);
    EXPECT_EQ(presented()->content().image, "ad_two.png");
    // Presenting uses the ad up at once, while its screen is still open.
    EXPECT_FALSE(admob->isReady());
    closeScreen();

    auto greystripe = networks->makeGreystripeFullscreenAd(recorder);
    dynamic_cast<ads::Fetching&>(*greystripe).fetch();
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"greystripe: fetched"}));
    EXPECT_TRUE(dynamic_cast<ads::Displaying&>(*greystripe).displayFromViewController(*root));
    // A tap on the picture is a click-through.
    tap({160, 100});
    EXPECT_EQ(recorder->take(), (Events{"greystripe: clicked"}));
    closeScreen();
    // The first display returned true; a second without a new fetch must return false.
    EXPECT_FALSE(dynamic_cast<ads::Displaying&>(*greystripe).displayFromViewController(*root));

    auto video = networks->makeMobFoxVideoInterstitial();
    video->setDelegate(recorder);
    video->setRequestURL(ads::mobfox::videoRequestURL());
    // presentAd is given no controller, unlike the calls of the other networks, so the video's
    // view is put under the root's view first. It stays hidden there while no advert has loaded.
    root->view()->addSubview(video->view());
    EXPECT_TRUE(video->view()->isHidden());
    dynamic_cast<ads::AdRequesting&>(*video).requestAd();
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(recorder->take(), (Events{"video: loaded 1"}));
    EXPECT_TRUE(video->isAdvertLoaded());
    // Watches the controller without keeping it alive. After the test lets go of the view and its
    // own pointer, the dismissed event must still arrive, so the controller has to live as long as
    // its advert shows; once that is closed it must be gone.
    std::weak_ptr<ads::mobfox::VideoInterstitialViewController> dropped = video;
    video->presentAd(ads::mobfox::kAdvertTypeVideo);
    EXPECT_TRUE(presented());
    video->view()->removeFromSuperview();
    video.reset(); // dropped by its owner while its advert shows
    closeScreen();
    EXPECT_EQ(recorder->take(), (Events{"video: dismissed"}));
    EXPECT_TRUE(dropped.expired());
}

// Two banners send the same request and one is destroyed before the loop runs. The kept one shows
// that the server did answer, so the missing second event means that the dropped one stayed
// silent.
TEST_F(AdClientsTest, AClientDroppedWhileItsRequestIsUnderWaySendsNothing)
{
    adserver::LoopbackAdServer server;
    ASSERT_TRUE(server.isRunning());
    server.answer(ads::admob::kBannerPath, {200, adserver::adReply("ad_one.png", "https://ads.example.net/1")});
    fnd::Settings::shared().set(ads::admob::kHostSetting, server.host());
    auto dropped = networks->makeAdMobBannerView(ads::admob::AdSize::SmartBannerPortrait);
    dropped->setDelegate(recorder);
    dropped->loadRequest(ads::admob::Request::request());
    auto kept = networks->makeAdMobBannerView(ads::admob::AdSize::SmartBannerPortrait);
    kept->setDelegate(recorder);
    kept->loadRequest(ads::admob::Request::request());
    dropped.reset();
    ASSERT_TRUE(waitForEvent());
    // A few more turns give a late reply to the dropped banner time to show up.
    for (int i = 0; i < 10; ++i) fnd::RunLoop::main().waitAndRun(0.01);
    EXPECT_EQ(recorder->take(), (Events{"admob: loaded"})); // the kept one's only
}

// The test holds the screen itself while the presenter is destroyed, then closes it by its button.
// The callback must run although there is no presenter left to dismiss the screen.
TEST_F(AdClientsTest, AnAdScreenWhosePresenterWentClosesItselfAndTellsItsOwner)
{
    int closed = 0;
    auto screen = std::make_shared<ads::AdScreenController>(ads::AdContent{"ad_one.png", "https://ads.example.net/1"},
                                                            [&] { ++closed; });
    {
        auto presenter = std::make_shared<ui::ViewController>();
        root->view()->addSubview(presenter->view());
        ASSERT_TRUE(ads::presentAdScreen(*presenter, screen));
        // The screen is a direct child of the window and not of the presenter's view, so it stays
        // visible when that view is removed.
        EXPECT_EQ(screen->view()->superview(), window);
        // A presenter that already shows a screen declines a second one.
        EXPECT_FALSE(ads::presentAdScreen(*presenter, std::make_shared<ads::AdScreenController>(ads::AdContent{}, nullptr)));
        // Together with the end of this block, this lets go of the presenter while its screen is
        // still up.
        presenter->view()->removeFromSuperview();
    }
    tap(screen->closeButton()->frame().center());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(screen->view()->superview(), nullptr);
    // A repeated close must not run the callback again, so an owner may count on being told one
    // time.
    screen->close();
    EXPECT_EQ(closed, 1); // once
}

} // namespace
