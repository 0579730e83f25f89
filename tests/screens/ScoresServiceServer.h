#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"

namespace scorestest {

// The maker's online scores service on the loopback interface for the length of a test. It
// keeps every request as it came (the query exactly as written, split into its keys without
// decoding), answers the top list with a page and a submission with the reply the test set,
// and can hold the replies of one action until the test lets them go.
class ScoresServiceServer {
public:
    static constexpr const char* kPath = "/apps/OnlineScores/OnlineScores.aspx";

    struct Request {
        std::string target;                       // path and query as sent
        std::vector<std::string> keys;            // in the order written
        std::map<std::string, std::string> values; // raw, not percent-decoded
        std::string action() const
        {
            const auto found = values.find("action");
            return found == values.end() ? std::string() : found->second;
        }
    };
    struct Reply {
        int status = 200;
        std::string body;
    };

    ScoresServiceServer()
        : server_({"GET"}, [this](const testsupport::HttpRequest& request, testsupport::HttpResponse& response) {
              answer(request, response);
          })
    {
    }
    // Lets held requests go, so the server (destroyed next) stops without waiting for them.
    ~ScoresServiceServer() { releaseAll(); }
    ScoresServiceServer(const ScoresServiceServer&) = delete;
    ScoresServiceServer& operator=(const ScoresServiceServer&) = delete;

    bool isRunning() const { return server_.isRunning(); }
    // The value of the host setting: "127.0.0.1:PORT".
    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

    void setTopPage(std::string html)
    {
        std::lock_guard lock(mutex_);
        topPage_ = std::move(html);
    }
    // The replies to the submissions still to come, in order; the last one stays for the rest.
    void setSubmitReplies(std::vector<Reply> replies)
    {
        std::lock_guard lock(mutex_);
        submitReplies_ = std::move(replies);
    }

    // Requests of the action wait, once they have arrived, until `release`.
    void hold(const std::string& action)
    {
        std::lock_guard lock(mutex_);
        held_[action] = true;
    }
    void release(const std::string& action)
    {
        {
            std::lock_guard lock(mutex_);
            held_[action] = false;
        }
        released_.notify_all();
    }
    void releaseAll()
    {
        {
            std::lock_guard lock(mutex_);
            for (auto& [action, held] : held_) held = false;
        }
        released_.notify_all();
    }
    // How many requests of the action wait at the server now.
    int waiting(const std::string& action) const
    {
        std::lock_guard lock(mutex_);
        const auto found = waiting_.find(action);
        return found == waiting_.end() ? 0 : found->second;
    }

    // Waits (in real time, up to a generous bound) until no request of the action waits.
    bool waitUntilNoneWaits(const std::string& action) const
    {
        return testsupport::waitUntil([&] { return waiting(action) == 0; }, 10);
    }

    std::vector<Request> requests(const std::string& action = "") const
    {
        std::lock_guard lock(mutex_);
        std::vector<Request> out;
        for (const auto& request : requests_)
            if (action.empty() || request.action() == action) out.push_back(request);
        return out;
    }
    std::size_t count(const std::string& action) const { return requests(action).size(); }

private:
    static Request parse(const std::string& target)
    {
        Request request;
        request.target = target;
        const auto question = target.find('?');
        if (question == std::string::npos) return request;
        std::size_t start = question + 1;
        while (start <= target.size()) {
            const auto end = std::min(target.find('&', start), target.size());
            const std::string pair = target.substr(start, end - start);
            const auto equals = pair.find('=');
            const std::string key = pair.substr(0, equals);
            request.keys.push_back(key);
            request.values[key] = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
            start = end + 1;
        }
        return request;
    }

    void answer(const testsupport::HttpRequest& raw, testsupport::HttpResponse& response)
    {
        Request request = parse(raw.target);
        const std::string action = request.action();
        std::unique_lock lock(mutex_);
        requests_.push_back(request);
        if (raw.path != kPath) {
            response.status = 404;
            return;
        }
        ++waiting_[action];
        released_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_[action]; });
        --waiting_[action];
        if (action == "submit") {
            Reply reply = submitReplies_.empty() ? Reply{} : submitReplies_.front();
            if (submitReplies_.size() > 1) submitReplies_.erase(submitReplies_.begin());
            response.status = reply.status;
            if (!reply.body.empty()) response.setContent(reply.body, "text/plain");
            return;
        }
        response.setContent(topPage_, "text/html");
    }

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::string topPage_ = "<h1>Top Scores</h1><p>1. Someone 100</p>";
    std::vector<Reply> submitReplies_ = {Reply{200, "OK"}};
    std::map<std::string, bool> held_;
    std::map<std::string, int> waiting_;
    std::vector<Request> requests_;
    // Last, so it stops before the state its handler uses goes away.
    testsupport::LoopbackHttpServer server_;
};

} // namespace scorestest
