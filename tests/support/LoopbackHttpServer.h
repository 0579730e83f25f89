#pragma once

// Header-only: the test support library does not link cpp-httplib; the suites that include
// this header do.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// An HTTP server on a free loopback port, listening on its own thread from construction until
// destruction. The handlers are registered before it starts listening.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& registerHandlers)
    {
        registerHandlers(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttpServer()
    {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The bound port; not above zero when binding failed.
    int port() const { return port_; }
    // "http://127.0.0.1:PORT".
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool isRunning() const { return port_ > 0 && server_.is_running(); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace testsupport
