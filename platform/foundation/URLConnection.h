#pragma once

#include <map>
#include <memory>
#include <string>

namespace fnd {

class URLConnection;

struct URLRequest {
    std::string url;
    double timeoutInterval = 60.0; // seconds for the whole request
};

struct URLResponse {
    long statusCode = 0;
    long long expectedContentLength = -1; // -1 when unknown
    std::map<std::string, std::string> headers; // names in lower case
};

struct URLError {
    int code = 0;            // libcurl's code, or one of the codes below
    std::string description; // readable text
    static constexpr int kTooLarge = -1000;
};

// Callbacks of one connection, on the main thread, in the order response, data (one or more
// pieces), then finish or failure. A reply body over the size limit is a failure.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection& connection, const URLResponse& response) {}
    virtual void connectionDidReceiveData(URLConnection& connection, const std::string& data) {}
    virtual void connectionDidFailWithError(URLConnection& connection, const URLError& error) {}
    virtual void connectionDidFinishLoading(URLConnection& connection) {}
};

// An asynchronous HTTP GET through libcurl on a worker thread. It starts at once and holds its
// delegate until it finishes, fails or is cancelled; after `cancel` no callback arrives.
class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

    static std::shared_ptr<URLConnection> start(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);
    void cancel();
    const URLRequest& request() const { return request_; }
    bool isFinished() const { return finished_; }
    ~URLConnection();

private:
    URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);
    struct Worker;

    URLRequest request_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    std::shared_ptr<Worker> worker_;
    bool finished_ = false;
};

} // namespace fnd
