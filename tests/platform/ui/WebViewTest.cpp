/*
 * Runs a WebView against a loopback HTTP server and checks its delegate calls, page text,
 * scrolling and drawing. The fixture puts the view in a 320 by 480 window and gives it a Listener
 * that records the callbacks. A test starts a load, then turns the run loop until the view stops
 * loading, and compares the recorded events with the page now showing. The server's handlers share
 * the target list and the released flag with the test, so both sides go through one mutex.
 * TearDown lets a held reply go before it stops the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/RunUntil.h"

namespace {

using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::runLoopUntil;
using ui::Rect;
using ui::View;
using ui::WebView;

// Notes every callback in order.
struct Listener : ui::WebViewDelegate {
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView& view) override
    {
        events.push_back("finish");
        // Read inside the callback, so a test can tell that the page was already in place when
        // finish was told, not merely afterwards.
        pageAtFinish = view.pageText();
    }
    void webViewDidFailLoadWithError(WebView&, const fnd::URLError& failure) override
    {
        events.push_back("fail");
        error = failure;
    }
    std::vector<std::string> events;
    std::string pageAtFinish;
    fnd::URLError error;
};

// The body has no margin and the two blocks are 500px each, so the page is 1000px high and the
// empty anchor between them lies at 500.
std::string tallPage()
{
    std::string page = R"(<body style="margin:0"><div style="height:500px">head</div><a name="here"></a>)";
    page += R"(<div style="height:500px">Found it</div></body>)";
    return page;
}

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// `levels` elements, each in the one before: closed divs, closed italics or divs never closed.
std::string nestedPage(const std::string& kind, int levels)
{
    if (kind == "div") return repeat("<div>", levels) + "x" + repeat("</div>", levels);
    if (kind == "i") return repeat("<i>", levels) + "x" + repeat("</i>", levels);
    return repeat("<div>", levels) + "x";
}

class WebViewTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        server.emplace(
            testsupport::HttpRoutes{
                {"GET", "/page",
                 [](const HttpRequest&, HttpResponse& res) { res.setContent("<h1>Top</h1><p>list</p>", "text/html"); }},
                {"GET", "/tall", [](const HttpRequest&, HttpResponse& res) { res.setContent(tallPage(), "text/html"); }},
                {"GET", "/missing",
                 [](const HttpRequest&, HttpResponse& res) {
                     res.status = 404;
                     res.setContent("<p>Not here</p>", "text/html");
                 }},
                {"GET", "/nested/(div|i|unclosed)/([0-9]+)",
                 [](const HttpRequest& req, HttpResponse& res) {
                     // The first match is the kind and the second the count, so /nested/i/1000
                     // gives a thousand italics around an x. The route's pattern lets through
                     // digits only, so stoi has a number to read.
                     res.setContent(nestedPage(req.matches[1], std::stoi(req.matches[2])), "text/html");
                 }},
                {"GET", "/held",
                 [this](const HttpRequest&, HttpResponse& res) {
                     std::unique_lock lock(mutex);
                     // The wait gives up the mutex, so other requests can still be recorded
                     // meanwhile. The flag is tested as well as the signal, so a release that came
                     // first is not missed, and after five seconds the reply goes out anyway.
                     release.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
                     res.setContent("<p>late</p>", "text/html");
                 }},
            },
            [this](const HttpRequest& request) {
                std::lock_guard lock(mutex);
                targets.push_back(request.target);
            });
        ASSERT_GT(server->port(), 0);
        ASSERT_TRUE(server->isRunning());

        window = View::make<ui::Window>(Rect{0, 0, 320, 480});
        view = View::make<WebView>(Rect{10, 10, 300, 200});
        window->addSubview(view);
        listener = std::make_shared<Listener>();
        view->setDelegate(listener);
    }

    void TearDown() override
    {
        {
            // The flag is set under the lock and before the server goes, so a handler waiting in
            // /held wakes now instead of sitting out its five seconds.
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        server.reset();
        view.reset();
        ManualLoopTest::TearDown();
    }

    std::string url(const std::string& path) const { return server->host() + path; }

    // True means the load ended, by finish or by failure alike, so callers look at the events to
    // tell which.
    bool loadToEnd(const std::string& address)
    {
        view->loadRequest({address});
        return runLoopUntil([&] { return !view->isLoading(); });
    }

    std::vector<std::string> requestTargets()
    {
        std::lock_guard lock(mutex);
        return targets;
    }

    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    std::vector<std::string> targets;
    // Declared after the mutex, the flag and the list its handlers use, so it is destroyed before
    // them even if TearDown did not reset it.
    std::optional<testsupport::LoopbackHttpServer> server;

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WebView> view;
    std::shared_ptr<Listener> listener;
};

TEST_F(WebViewTest, StartIsToldAtOnceThenThePageArrivesWithFinish)
{
    view->loadRequest({url("/page?a=1&b=2")});
    // Nothing has turned the loop yet, so start must have come from inside loadRequest.
    EXPECT_EQ(listener->events, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(runLoopUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(listener->pageAtFinish, "<h1>Top</h1><p>list</p>");
    EXPECT_EQ(view->textContent(), "Top\nlist");
    EXPECT_EQ(requestTargets(), (std::vector<std::string>{"/page?a=1&b=2"}));

    nlohmann::json described;
    view->describeForDriver(described);
    EXPECT_EQ(described["class"], "WebView");
    EXPECT_EQ(described["url"], url("/page?a=1&b=2"));
    EXPECT_EQ(described["loading"], false);
    EXPECT_EQ(described["text"], "Top\nlist");
}

TEST_F(WebViewTest, AnErrorStatusIsAPageAndNoReplyIsAFailureThatKeepsTheOldPage)
{
    ASSERT_TRUE(loadToEnd(url("/missing")));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(view->textContent(), "Not here");

    // Nothing is expected to listen on port 1, and the second address has no host at all. After
    // either failure the view names the failed address as its request while it still shows the old
    // page.
    for (const std::string& address : {std::string("http://127.0.0.1:1/closed"), std::string("http:///no-host")}) {
        SCOPED_TRACE(address);
        listener->events.clear();
        ASSERT_TRUE(loadToEnd(address));
        EXPECT_EQ(listener->events, (std::vector<std::string>{"start", "fail"}));
        EXPECT_NE(listener->error.code, 0);
        EXPECT_EQ(view->textContent(), "Not here");
        EXPECT_EQ(view->request().url, address);
    }
}

// A page nested too deep fails its load as a lost connection does, leaves the page before it
// and is said once in the log; one too large for the connection fails there.
TEST_F(WebViewTest, ADeeplyNestedPageFailsItsLoadAndKeepsThePageBefore)
{
    std::vector<std::string> logged;
    fnd::setLogSink([&](const std::string& line) { logged.push_back(line); });
    ASSERT_TRUE(loadToEnd(url("/page")));
    for (const std::string kind : {"div", "i", "unclosed"}) {
        for (const int levels : {1000, 10000, 100000}) {
            const std::string path = "/nested/" + kind + "/" + std::to_string(levels);
            SCOPED_TRACE(path);
            listener->events.clear();
            logged.clear();
            ASSERT_TRUE(loadToEnd(url(path)));
            EXPECT_EQ(listener->events, (std::vector<std::string>{"start", "fail"}));
            // The same generator gives the size of what the server sent: a thousand closed divs
            // make 11 * 1000 + 1 = 11001 bytes. That size against the connection's bound decides
            // which error code is due.
            const bool tooLarge = nestedPage(kind, levels).size() > fnd::URLConnection::kMaxBodyBytes;
            EXPECT_EQ(listener->error.code, tooLarge ? fnd::URLError::kTooLarge : WebView::kPageOverLimits);
            EXPECT_EQ(view->textContent(), "Top\nlist");
            EXPECT_EQ(view->pageText(), "<h1>Top</h1><p>list</p>");
            if (!tooLarge) {
                ASSERT_EQ(logged.size(), 1u);
                EXPECT_NE(logged[0].find("WebView: page refused"), std::string::npos) << logged[0];
                EXPECT_NE(logged[0].find(path), std::string::npos) << logged[0];
            }
        }
    }
    fnd::setLogSink({});
}

TEST_F(WebViewTest, ANewLoadDropsTheOneUnderWayWithoutAWord)
{
    view->loadRequest({url("/held")});
    view->loadRequest({url("/page")});
    ASSERT_TRUE(runLoopUntil([&] { return !view->isLoading(); }));
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    release.notify_all();
    // Twenty turns of the loop give the late reply time to arrive; were it not dropped, a further
    // event or the text "late" would show.
    for (int i = 0; i < 20; ++i) fnd::RunLoop::main().waitAndRun(0.01);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"start", "start", "finish"}));
    EXPECT_EQ(view->textContent(), "Top\nlist");
}

TEST_F(WebViewTest, AViewThatGoesAwayEndsItsLoadAndTellsNothing)
{
    view->loadRequest({url("/page")});
    // The window and the fixture each hold the view, so both must let go before the weak pointer
    // can show that the pending load does not keep it alive.
    std::weak_ptr<WebView> gone = view;
    view->removeFromSuperview();
    view.reset();
    EXPECT_TRUE(gone.expired());
    for (int i = 0; i < 50; ++i) fnd::RunLoop::main().waitAndRun(0.01);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"start"}));
}

TEST_F(WebViewTest, TheFragmentIsNotSentAndThePageScrollsToItsAnchor)
{
    ASSERT_TRUE(loadToEnd(url("/tall?x=1#here")));
    EXPECT_EQ(requestTargets().back(), "/tall?x=1");
    EXPECT_EQ(view->request().url, url("/tall?x=1#here"));
    EXPECT_EQ(view->contentHeight(), 1000.0f);
    // The anchor lies below the first 500px block, and the furthest scroll is 1000 - 200 = 800, so
    // the offset can reach it exactly.
    EXPECT_EQ(view->scrollOffset(), 500.0f);

    ASSERT_TRUE(loadToEnd(url("/tall#nowhere"))); // no such anchor: the top
    EXPECT_EQ(view->scrollOffset(), 0.0f);
}

TEST_F(WebViewTest, AFingerScrollsThePageWithinItsHeight)
{
    ASSERT_TRUE(loadToEnd(url("/tall")));
    const auto generation = view->drawingGeneration();
    // The view covers y 10 to 210 of the window, so the touch starts inside it. The later points
    // lie far outside, yet the drag still moves this page.
    window->touchBegan({100, 150});
    window->touchMoved({100, 50}); // the page follows the finger up
    EXPECT_EQ(view->scrollOffset(), 100.0f);
    EXPECT_NE(view->drawingGeneration(), generation);
    window->touchMoved({100, -2000});
    EXPECT_EQ(view->scrollOffset(), 800.0f); // the page's end at the view's bottom
    window->touchMoved({100, 3000});
    EXPECT_EQ(view->scrollOffset(), 0.0f);
    window->touchEnded({100, 3000});

    view->setScrollOffset(-5);
    EXPECT_EQ(view->scrollOffset(), 0.0f);
}

TEST_F(WebViewTest, DrawsThePageOverWhiteOnlyWhenOpaque)
{
    view->setFrame(Rect{0, 0, 40, 20});
    EXPECT_EQ(view->drawPage(1).pixel(5, 5), 0xFFFFFFFFu); // no page yet: white

    view->setOpaque(false);
    // Scale 2 turns the width of 40 into 80 pixels. With opaque off, a pixel that no page covers
    // stays fully transparent.
    EXPECT_EQ(view->drawPage(2).width, 80);
    EXPECT_EQ(view->drawPage(2).pixel(5, 5), 0u);
    EXPECT_TRUE(View::make<WebView>()->drawPage(1).empty()); // no size
}

} // namespace
