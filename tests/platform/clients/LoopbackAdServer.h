#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"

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
        : server_({"GET"}, [this](const testsupport::HttpRequest& request, testsupport::HttpResponse& response) {
              std::lock_guard lock(mutex_);
              requests_.push_back(request.target);
              const auto found = replies_.find(request.path);
              if (found == replies_.end()) {
                  response.status = 404;
                  return;
              }
              response.status = found->second.status;
              if (!found->second.body.empty()) response.setContent(found->second.body, "application/json");
          })
    {
    }
    LoopbackAdServer(const LoopbackAdServer&) = delete;
    LoopbackAdServer& operator=(const LoopbackAdServer&) = delete;

    bool isRunning() const { return server_.isRunning(); }
    // The value of a host setting: "127.0.0.1:PORT".
    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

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
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    // Last, so it stops before the state its handler uses goes away.
    testsupport::LoopbackHttpServer server_;
};

// One ad in the servers' reply format.
inline std::string adReply(const std::string& image, const std::string& clickUrl, const std::string& extra = "")
{
    return R"({"image": ")" + image + R"(", "clickUrl": ")" + clickUrl + "\"" + extra + "}";
}

using testsupport::runLoopUntil;

} // namespace adserver
