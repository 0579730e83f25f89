/*
 * Runs fnd::URLConnection against a loopback HTTP server and checks which delegate callbacks come,
 * in what order and on which thread. The server answers on its own thread, while callbacks are
 * delivered through the main run loop, so a test has to turn that loop to see them. A Recorder
 * keeps what was delivered, and load() covers the usual path from start to end. Other tests
 * cancel, drop their handle, reset the loop or exit at a chosen moment, and use weak pointers and
 * use counts to see that connection and delegate are released.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLConnection.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"

namespace {

using Events = std::vector<std::string>;
using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::runLoopUntil;
using testsupport::waitUntil;

// Records every callback, checking that each arrives on the main thread.
struct Recorder : fnd::URLConnectionDelegate {
    explicit Recorder(std::thread::id mainThread) : main(mainThread) {}

    void connectionDidReceiveResponse(fnd::URLConnection& connection, const fnd::URLResponse& reply) override
    {
        EXPECT_EQ(std::this_thread::get_id(), main);
        events.push_back("response");
        response = reply;
        // Runs inside the callback, which lets a test act on the connection in the middle of a
        // delivery, such as cancelling it.
        if (onResponse) onResponse(connection);
    }
    void connectionDidReceiveData(fnd::URLConnection&, const std::string& piece) override
    {
        EXPECT_EQ(std::this_thread::get_id(), main);
        // The network decides how a body is split, so a run of pieces leaves one entry: "hello
        // world" in one piece or in three gives the same events.
        if (events.empty() || events.back() != "data") events.push_back("data"); // pieces count as one
        data += piece;
    }
    void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError& failure) override
    {
        EXPECT_EQ(std::this_thread::get_id(), main);
        events.push_back("failure");
        error = failure;
        // Set by both kinds of ending, so waiting for it covers success and failure alike. A
        // cancelled connection never sets it.
        ended = true;
    }
    void connectionDidFinishLoading(fnd::URLConnection& connection) override
    {
        EXPECT_EQ(std::this_thread::get_id(), main);
        // The connection must already count as finished when its last callback runs.
        EXPECT_TRUE(connection.isFinished());
        events.push_back("finish");
        ended = true;
    }

    std::thread::id main;
    Events events;
    fnd::URLResponse response;
    std::string data;
    fnd::URLError error;
    bool ended = false;
    std::function<void(fnd::URLConnection&)> onResponse;
};

// A loopback server on a free port, run on its own thread for the length of a test.
class URLConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test left in the loop, which could otherwise run during this
        // one.
        fnd::RunLoop::main().reset();
        // The handlers run on the server's side while the test thread goes on, so the state they
        // share with the test is atomic or guarded by a mutex.
        server.emplace(testsupport::HttpRoutes{
            {"GET", "/hello",
             [](const HttpRequest&, HttpResponse& res) {
                 res.setHeader("X-Test", "yes");
                 // Sent twice under one name to see how repeated headers reach the delegate:
                 // joined as "a=1, b=2".
                 res.setHeader("Set-Cookie", "a=1");
                 res.setHeader("Set-Cookie", "b=2");
                 res.setContent("hello world", "text/plain");
             }},
            {"GET", "/missing",
             [](const HttpRequest&, HttpResponse& res) {
                 res.status = 404;
                 res.setContent("no such page", "text/plain");
             }},
            {"GET", "/empty", [](const HttpRequest&, HttpResponse& res) { res.setContent("", "text/plain"); }},
            {"GET", "/no-content", [](const HttpRequest&, HttpResponse& res) { res.status = 204; }},
            {"GET", "/redirect", [](const HttpRequest&, HttpResponse& res) { res.setRedirect("/hello"); }},
            {"GET", "/redirect-to-file",
             [](const HttpRequest&, HttpResponse& res) { res.setRedirect("file:///etc/hostname"); }},
            {"GET", "/large",
             [](const HttpRequest&, HttpResponse& res) {
                 res.setContent(std::string(2 * 1024 * 1024, 'x'), "application/octet-stream");
             }},
            {"GET", "/large-chunked",
             [](const HttpRequest&, HttpResponse& res) {
                 // Stops once the offset reaches 2 MiB, which is 32 pieces of 64 KiB. A chunked
                 // reply announces no total length, so the client can notice its size just by
                 // counting what arrives.
                 res.setChunkedContent("application/octet-stream", [](std::size_t offset) -> std::optional<std::string> {
                     if (offset >= 2 * 1024 * 1024) return std::nullopt;
                     return std::string(64 * 1024, 'y');
                 });
             }},
            // Answers only once the test lets it (or after a bounded wait).
            {"GET", "/held",
             [this](const HttpRequest&, HttpResponse& res) {
                 // Counted before the wait, so a test can tell that the request has arrived while
                 // its answer is still held back.
                 ++heldRequests;
                 std::unique_lock lock(releaseMutex);
                 // The predicate covers spurious wakeups and a release that came before the wait
                 // began. The five second limit keeps a test that never releases from blocking the
                 // handler for good.
                 releaseSignal.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
                 res.setContent("late", "text/plain");
             }},
        });
        ASSERT_GT(server->port(), 0);
        ASSERT_TRUE(server->isRunning());
    }

    void TearDown() override
    {
        // Comes first so that a handler still waiting in /held can return before its server is
        // torn down. Otherwise it could hold out for the rest of its five seconds.
        releaseServer();
        server.reset();
        fnd::RunLoop::main().reset();
    }

    void releaseServer()
    {
        {
            // The flag changes under the mutex so that a handler between testing it and going to
            // sleep cannot miss the signal.
            std::lock_guard lock(releaseMutex);
            released = true;
        }
        releaseSignal.notify_all();
    }

    std::string url(const std::string& path) const { return server->host() + path; }

    std::shared_ptr<Recorder> recorder() const { return std::make_shared<Recorder>(mainThread); }

    // Loads a URL to its end and returns the recorder.
    std::shared_ptr<Recorder> load(const std::string& address, double timeout = 10.0)
    {
        // The recorder is shared with the connection, and the local handle keeps the connection
        // alive long enough to ask whether it finished. That handle is gone when the recorder is
        // returned.
        auto record = recorder();
        auto connection = fnd::URLConnection::start({address, timeout}, record);
        EXPECT_TRUE(runLoopUntil([&] { return record->ended; })) << address;
        EXPECT_TRUE(connection->isFinished());
        return record;
    }

    // Taken while the fixture is built, which happens on the thread that runs the test.
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> heldRequests{0};
    std::mutex releaseMutex;
    std::condition_variable releaseSignal;
    // Guarded by releaseMutex. It is not set back within a test, so after a release /held answers
    // at once.
    bool released = false;
    // Declared last and therefore destroyed first, ahead of the mutex, signal and counter its
    // handlers use.
    std::optional<testsupport::LoopbackHttpServer> server;
};

TEST_F(URLConnectionTest, GoodReplyGivesResponseDataFinishAndReleasesTheDelegate)
{
    auto record = load(url("/hello"));
    EXPECT_EQ(record->events, (Events{"response", "data", "finish"}));
    EXPECT_EQ(record->response.statusCode, 200);
    // The 11 bytes of "hello world".
    EXPECT_EQ(record->response.expectedContentLength, 11);
    // The server sent X-Test; header names are looked up in lower case.
    EXPECT_EQ(record->response.headers["x-test"], "yes");
    EXPECT_EQ(record->response.headers["set-cookie"], "a=1, b=2");
    EXPECT_EQ(record->data, "hello world");
    EXPECT_EQ(record.use_count(), 1); // the finished connection let go of it
}

struct ReplyCase {
    const char* path;
    long status;
    const char* body;
    // The expected order, with a run of data pieces counted as one entry. An empty body brings no
    // data entry at all.
    Events events;
};

void PrintTo(const ReplyCase& param, std::ostream* out) { *out << param.path; }

class URLConnectionReplyTest : public URLConnectionTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(URLConnectionReplyTest, EveryHttpReplyIsAResponseNotAFailure)
{
    const auto& param = GetParam();
    auto record = load(url(param.path));
    EXPECT_EQ(record->events, param.events);
    EXPECT_EQ(record->response.statusCode, param.status);
    EXPECT_EQ(record->data, param.body);
}

// The redirect case expects a single response, that of the final page with status 200; the
// redirect itself is not reported.
INSTANTIATE_TEST_SUITE_P(Cases, URLConnectionReplyTest,
                         ::testing::Values(ReplyCase{"/missing", 404, "no such page", {"response", "data", "finish"}},
                                           ReplyCase{"/empty", 200, "", {"response", "finish"}},
                                           ReplyCase{"/no-content", 204, "", {"response", "finish"}},
                                           ReplyCase{"/redirect", 200, "hello world", {"response", "data", "finish"}}),
                         [](const ::testing::TestParamInfo<ReplyCase>& param) {
                             // Skips the leading slash, and the loop replaces hyphens, as test
                             // names may not contain either: "/no-content" becomes "no_content".
                             std::string name = param.param.path + 1;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A port on which nothing listens: bound, so no one else takes it, but never listening.
class ClosedPort {
public:
    ClosedPort()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system to pick a free one, which getsockname then reads back.
        // If a step fails, port_ stays 0 and the test stops at its assertion.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~ClosedPort()
    {
        // The socket stays open until here because closing it would free the port for another
        // process.
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(URLConnectionTest, FailuresOfEveryKindBringNoData)
{
    ClosedPort closed;
    ASSERT_GT(closed.port(), 0);
    // The ftp address uses the port of the running server, so a connection could be made and the
    // refusal has to come from the protocol. The redirect case starts as permitted http and must
    // be refused when it is sent on to a file address.
    const struct {
        std::string address;
        int code;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.port()) + "/", CURLE_COULDNT_CONNECT},
        {"file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL},
        {"ftp://127.0.0.1:" + std::to_string(server->port()) + "/", CURLE_UNSUPPORTED_PROTOCOL},
        {url("/redirect-to-file"), CURLE_UNSUPPORTED_PROTOCOL},
        {"", CURLE_URL_MALFORMAT},
        {"http:///no-host", CURLE_URL_MALFORMAT}, // an empty host setting: refused, never looked up
        {"https://", CURLE_URL_MALFORMAT},
    };
    for (const auto& c : cases) {
        auto record = load(c.address);
        // Must be an assertion, since back() on an empty vector is undefined.
        ASSERT_FALSE(record->events.empty()) << c.address;
        EXPECT_EQ(record->events.back(), "failure") << c.address;
        EXPECT_EQ(std::count(record->events.begin(), record->events.end(), "data"), 0) << c.address;
        EXPECT_EQ(record->error.code, c.code) << c.address << ": " << record->error.description;
        EXPECT_FALSE(record->error.description.empty());
    }
}

TEST_F(URLConnectionTest, SlowServerTimesOut)
{
    // The handler holds its answer for up to five seconds, far beyond the 0.3 seconds allowed
    // here.
    auto record = load(url("/held"), 0.3);
    EXPECT_EQ(record->events, (Events{"failure"}));
    EXPECT_EQ(record->error.code, CURLE_OPERATION_TIMEDOUT) << record->error.description;
}

TEST_F(URLConnectionTest, OversizedBodyFailsAsTooLarge)
{
    // Both routes produce 2 MiB, once as set content and once in chunks, so the limit is tested
    // with and without a body known in advance.
    for (const char* path : {"/large", "/large-chunked"}) {
        auto record = load(url(path));
        ASSERT_FALSE(record->events.empty()) << path;
        EXPECT_EQ(record->events.back(), "failure") << path;
        // Data must not be handed over piece by piece before the limit is noticed: the delegate
        // sees none of an oversized body.
        EXPECT_EQ(std::count(record->events.begin(), record->events.end(), "data"), 0) << path;
        EXPECT_EQ(record->error.code, fnd::URLError::kTooLarge) << path << ": " << record->error.description;
        EXPECT_TRUE(record->data.empty());
    }
}

TEST_F(URLConnectionTest, CancelledConnectionCallsBackNoMore)
{
    auto record = recorder();
    auto connection = fnd::URLConnection::start({url("/held"), 10.0}, record);
    // Waits until the handler has been entered, so the cancel hits a transfer that is under way
    // and not one still to be sent.
    ASSERT_TRUE(waitUntil([this] { return heldRequests.load() == 1; }));
    connection->cancel();
    EXPECT_TRUE(connection->isFinished());
    // The test still holds the connection here, so the count shows that cancel() itself gave up
    // the delegate.
    EXPECT_EQ(record.use_count(), 1); // let go at once
    connection.reset();
    // Lets the held handler send its late answer, which must no longer reach the recorder.
    releaseServer();

    // A later connection's whole round trip gives the first one time to answer if it wrongly would.
    auto later = load(url("/hello"));
    EXPECT_EQ(later->events, (Events{"response", "data", "finish"}));
    for (int turn = 0; turn < 5; ++turn) fnd::RunLoop::main().waitAndRun(0.05);
    EXPECT_TRUE(record->events.empty());
}

TEST_F(URLConnectionTest, CancelInsideACallbackStopsTheRest)
{
    auto record = recorder();
    record->onResponse = [](fnd::URLConnection& connection) { connection.cancel(); };
    // The returned handle is dropped at once, so nothing in the test keeps the connection alive.
    fnd::URLConnection::start({url("/hello"), 10.0}, record);
    // Waits for the first event because ended stays false after a cancel.
    ASSERT_TRUE(runLoopUntil([&] { return !record->events.empty(); }));
    for (int turn = 0; turn < 5; ++turn) fnd::RunLoop::main().waitAndRun(0.01);
    EXPECT_EQ(record->events, (Events{"response"}));
    EXPECT_EQ(record.use_count(), 1);
}

TEST_F(URLConnectionTest, ConnectionWhoseCallerLetGoStillFinishes)
{
    auto record = recorder();
    // The returned shared pointer is a temporary that dies with this statement, and the weak
    // pointer does not own anything. The connection must therefore keep itself alive until it has
    // delivered its ending.
    std::weak_ptr<fnd::URLConnection> watch = fnd::URLConnection::start({url("/hello"), 10.0}, record);
    ASSERT_TRUE(runLoopUntil([&] { return record->ended; }));
    EXPECT_EQ(record->events, (Events{"response", "data", "finish"}));
    EXPECT_TRUE(watch.expired()); // and then it is gone
}

} // namespace

namespace {

// The loop is reset (between runs) after the transfer ended but before its answer was delivered:
// nothing will ever reach the connection, so it must not go on holding itself and its delegate.
TEST_F(URLConnectionTest, ADeliveryDroppedUnrunReleasesTheConnectionAndItsDelegate)
{
    auto record = recorder();
    std::weak_ptr<fnd::URLConnection> watch = fnd::URLConnection::start({url("/hello"), 10.0}, record);
    // Waits without running the loop, so the answer is queued but not delivered.
    ASSERT_TRUE(waitUntil([] { return fnd::RunLoop::main().nextFireTime() >= 0; })); // the answer is posted
    // Shows that the connection was still held before the reset, so its end below is the work of
    // the reset.
    EXPECT_FALSE(watch.expired());
    fnd::RunLoop::main().reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(record->events.empty());
    EXPECT_EQ(record.use_count(), 1);
}

} // namespace

namespace {

// The process ends while a transfer still runs: the transfer is abandoned without a callback,
// and its connection, which never ended, still lets go of itself and its delegate on the way out.
TEST_F(URLConnectionTest, ATransferStillRunningAtExitReleasesItsConnectionAndDelegate)
{
    // Three outcomes need three codes: 3 for a release without a callback, 4 for a callback, and 0
    // if the process exits with the delegate never released.
    constexpr int kReleased = 3;
    constexpr int kCalledBack = 4;
    struct EndsTheProcessWhenReleased : fnd::URLConnectionDelegate {
        // _Exit ends the process on the spot, without further destructors or exit handlers, so
        // whichever event comes first settles the code.
        ~EndsTheProcessWhenReleased() override { std::_Exit(kReleased); }
        void connectionDidReceiveResponse(fnd::URLConnection&, const fnd::URLResponse&) override { std::_Exit(kCalledBack); }
        void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError&) override { std::_Exit(kCalledBack); }
        void connectionDidFinishLoading(fnd::URLConnection&) override { std::_Exit(kCalledBack); }
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh: no threads forked
    // The connection gets the sole reference to the delegate, whose destructor thus runs when the
    // connection lets go. Waiting for the held request makes sure the transfer is running.
    // std::exit does not unwind the stack, so the fixture and its server are not destroyed, but
    // static objects are, and the release has to happen during that.
    EXPECT_EXIT(
        {
            fnd::URLConnection::start({url("/held"), 30.0}, std::make_shared<EndsTheProcessWhenReleased>());
            waitUntil([this] { return heldRequests.load() == 1; });
            std::exit(0);
        },
        ::testing::ExitedWithCode(kReleased), "");
}

} // namespace
