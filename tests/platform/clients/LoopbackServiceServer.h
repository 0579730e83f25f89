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

namespace loopback {

// One request as the server saw it.
struct Request {
    std::string method;
    std::string path;
    std::string target; // path and query
    std::string body;
    std::map<std::string, std::string> headers; // the few the tests look at
};

// A service (the social graph, the push backend) on the loopback interface for the length of a
// test: each path answers what the test set (404 otherwise), and every request is kept.
class ServiceServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location{}; // a redirect's target
    };

    ServiceServer()
        : server_({"GET", "POST", "PUT"}, [this](const testsupport::HttpRequest& request, testsupport::HttpResponse& response) {
              std::lock_guard lock(mutex_);
              Request seen{request.method, request.path, request.target, request.body, {}};
              for (const char* name : {"Authorization", "Content-Type", "X-Application-Id", "X-Client-Key"}) {
                  if (const auto header = request.headers.find(name); header != request.headers.end())
                      seen.headers[name] = header->second;
              }
              requests_.push_back(seen);
              const auto found = replies_.find(request.path);
              if (found == replies_.end()) {
                  response.status = 404;
                  return;
              }
              response.status = found->second.status;
              if (!found->second.location.empty()) response.setHeader("Location", found->second.location);
              if (!found->second.body.empty()) response.setContent(found->second.body, "application/json");
          })
    {
    }
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    bool isRunning() const { return server_.isRunning(); }
    // The value of a host setting: "http://127.0.0.1:PORT".
    std::string host() const { return server_.host(); }
    int port() const { return server_.port(); }

    void answer(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<Request> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    void clearRequests()
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }
    std::vector<Request> requestsTo(const std::string& path) const
    {
        std::vector<Request> found;
        for (const auto& request : requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    // Last, so it stops before the state its handlers use goes away.
    testsupport::LoopbackHttpServer server_;
};

using testsupport::runLoopUntil;

// Decodes "a=1&b=%20x" into its names and values.
using testsupport::formFields;

} // namespace loopback
