#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace adserver {

// An ad server on the loopback interface for the length of a test: each path answers what
// the test set (404 otherwise), and every request's path and query is kept.
class LoopbackAdServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    LoopbackAdServer()
    {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request.target);
            const auto found = replies_.find(request.path);
            if (found == replies_.end()) {
                response.status = 404;
                return;
            }
            response.status = found->second.status;
            if (!found->second.body.empty()) response.set_content(found->second.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackAdServer()
    {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackAdServer(const LoopbackAdServer&) = delete;
    LoopbackAdServer& operator=(const LoopbackAdServer&) = delete;

    bool isRunning() const { return port_ > 0 && server_.is_running(); }
    // The value of a host setting: "127.0.0.1:PORT".
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    void answer(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<std::string> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
};

// One ad in the servers' reply format.
inline std::string adReply(const std::string& image, const std::string& clickUrl, const std::string& extra = "")
{
    return R"({"image": ")" + image + R"(", "clickUrl": ")" + clickUrl + "\"" + extra + "}";
}

// Turns the main loop until the condition holds, within a generous bound of real time.
inline bool runLoopUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        fnd::RunLoop::main().waitAndRun(0.02);
    }
    return true;
}

} // namespace adserver
