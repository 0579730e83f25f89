/*
 * Checks that a URLRequest reaches the server with the method, body and headers it was given, and
 * that malformed ones fail before anything is sent. Each test builds a request for /echo, send()
 * runs it to its end on the main loop, and lastSeen() tells what arrived. The Ending holds the
 * client's side of the exchange and Seen the server's. Seen is written on the server's side, so it
 * is shared under a mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLConnection.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"

namespace {

// What the server saw of one request.
struct Seen {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
    std::string custom;
    // Stays 0 if nothing arrived, which the other fields could not show as clearly: an empty text
    // may also have been sent.
    std::size_t requests = 0;
};

// Both endings set ended, which send() waits for, and failed tells them apart.
struct Ending : fnd::URLConnectionDelegate {
    void connectionDidReceiveResponse(fnd::URLConnection&, const fnd::URLResponse& response) override { status = response.statusCode; }
    void connectionDidReceiveData(fnd::URLConnection&, const std::string& data) override { body += data; }
    void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError& failure) override
    {
        error = failure;
        failed = ended = true;
    }
    void connectionDidFinishLoading(fnd::URLConnection&) override { ended = true; }
    // Remains 0 until a response arrives, so 0 after the end means there was none.
    long status = 0;
    std::string body;
    fnd::URLError error;
    bool failed = false;
    bool ended = false;
};

class URLRequestMethodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::RunLoop::main().reset();
        // One handler serves all three methods, so what is recorded depends on the request alone.
        // It takes the lock because the test thread reads the same fields.
        const auto record = [this](const testsupport::HttpRequest& request, testsupport::HttpResponse& response) {
            std::lock_guard lock(mutex);
            seen.method = request.method;
            seen.path = request.path;
            seen.body = request.body;
            seen.contentType = request.header("Content-Type");
            seen.custom = request.header("X-Custom");
            ++seen.requests;
            response.setContent("{\"ok\":true}", "application/json");
        };
        server.emplace(testsupport::HttpRoutes{{"POST", "/echo", record}, {"PUT", "/echo", record}, {"GET", "/echo", record}});
    }
    void TearDown() override
    {
        // The server goes before the fixture's members do, since its handler writes to seen and
        // locks the mutex.
        server.reset();
        fnd::RunLoop::main().reset();
    }

    std::shared_ptr<Ending> send(fnd::URLRequest request)
    {
        auto ending = std::make_shared<Ending>();
        fnd::URLConnection::start(std::move(request), ending);
        EXPECT_TRUE(testsupport::runLoopUntil([&] { return ending->ended; }));
        return ending;
    }
    fnd::URLRequest request(const std::string& method, std::string body = "") const
    {
        fnd::URLRequest out;
        out.url = server->host() + "/echo";
        out.timeoutInterval = 10;
        out.httpMethod = method;
        out.body = std::move(body);
        return out;
    }
    // Returns a copy made under the lock, so the caller can compare fields without holding it.
    Seen lastSeen()
    {
        std::lock_guard lock(mutex);
        return seen;
    }

    std::mutex mutex;
    Seen seen;
    std::optional<testsupport::LoopbackHttpServer> server;
};

TEST_F(URLRequestMethodTest, APostSendsItsBodyAndHeaders)
{
    // The %20 must arrive as written: a body is passed on as it is, neither decoded nor encoded
    // again.
    auto post = request("POST", "a=1&b=%20");
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Custom", "value with blanks"}};
    const auto ending = send(post);
    EXPECT_FALSE(ending->failed);
    EXPECT_EQ(ending->status, 200);
    EXPECT_EQ(ending->body, "{\"ok\":true}");
    const auto seenNow = lastSeen();
    EXPECT_EQ(seenNow.method, "POST");
    EXPECT_EQ(seenNow.body, "a=1&b=%20");
    EXPECT_EQ(seenNow.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seenNow.custom, "value with blanks");
}

TEST_F(URLRequestMethodTest, ALargeBodyGoesWholeAndOtherMethodsAreSentAsNamed)
{
    // 200 KiB, or 204,800 bytes, is meant to be more than a single small write; the size seen by
    // the server shows that nothing was cut off.
    const std::string large(200 * 1024, 'z');
    auto post = request("POST", large);
    post.headers = {{"Content-Type", "application/octet-stream"}};
    EXPECT_EQ(send(post)->status, 200);
    EXPECT_EQ(lastSeen().body.size(), large.size());
    send(request("PUT", "{\"x\":1}"));
    EXPECT_EQ(lastSeen().method, "PUT");
    EXPECT_EQ(lastSeen().body, "{\"x\":1}");
    send(request("GET"));
    EXPECT_EQ(lastSeen().method, "GET");
    // The POST, the PUT and the GET arrived once each, with no repeats.
    EXPECT_EQ(lastSeen().requests, 3u);
}

TEST_F(URLRequestMethodTest, HeadersThatCouldAddLinesFailTheRequestBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        const char* value;
    };
    // Line breaks in a value would end the header early: the first value would go out as X-Custom
    // plus a second header, X-Injected. A name may not be empty or contain a blank or a colon, as
    // the colon marks where the name ends.
    for (const Case& bad : {Case{"X-Custom", "one\r\nX-Injected: two"}, Case{"X-Custom", "line\nbreak"},
                            Case{"X-Bad Name", "v"}, Case{"X-Bad:Name", "v"}, Case{"", "v"}}) {
        auto post = request("POST", "a=1");
        post.headers = {{bad.name, bad.value}};
        const auto ending = send(post);
        EXPECT_TRUE(ending->failed) << bad.name << " " << bad.value;
        EXPECT_EQ(ending->status, 0);
    }
    // The blank would split the request line, which uses blanks to separate method, path and
    // version.
    const auto ending = send(request("PO ST", "a=1"));
    EXPECT_TRUE(ending->failed);
    // Covers the five header cases and the bad method together: all six failed on the client's
    // side.
    EXPECT_EQ(lastSeen().requests, 0u);
}

} // namespace
