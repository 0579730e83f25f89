#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fnd {

class URLConnection;

struct URLRequest {
    std::string url;
    double timeoutInterval = 60.0; // seconds for the whole request
    // "GET" unless set; "POST" sends `body` (also when empty), any other method name is sent
    // as given, with `body` when it is not empty.
    std::string httpMethod = "GET";
    std::string body{};
    // Further request headers, names and values as sent. A name or value that holds a line
    // break or a control character fails the request at once, so no value can add headers.
    std::vector<std::pair<std::string, std::string>> headers{};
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
    // A request that carries a key, a login or a body was redirected to another origin.
    static constexpr int kRedirectRefused = -1001;
};

// Callbacks of one connection, on the main thread, in the order: the response (when a reply
// came: status and headers), the body as data (when the transfer succeeded and the body is
// not empty), then finish or failure. An HTTP error status is a response like any other,
// followed by its body and finish; failure means no complete reply (refused, unreachable,
// timed out, not http or https, or a body over the size limit). A failure brings no data.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection& connection, const URLResponse& response) {}
    virtual void connectionDidReceiveData(URLConnection& connection, const std::string& data) {}
    virtual void connectionDidFailWithError(URLConnection& connection, const URLError& error) {}
    virtual void connectionDidFinishLoading(URLConnection& connection) {}
};

// An asynchronous HTTP request (a GET unless the request says otherwise) through libcurl on a worker thread. It starts at once, follows
// redirects (http and https only, never from https to http) and holds its delegate until it
// finishes, fails or is cancelled. A request that carries a key, a login or a body (a method
// other than GET, a body or headers of its own) follows at most 5 redirects, each to its own
// origin (scheme, host and port); a redirect to another origin fails it with kRedirectRefused
// and one log line, and nothing is sent there. An http or https address without a host ("http:///path", as an empty host
// setting gives) fails at once with CURLE_URL_MALFORMAT, without any lookup. While it loads
// it keeps itself alive, so a caller may drop its reference; only `cancel` stops it, and
// after `cancel` no callback arrives. Main thread only.
class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

    static std::shared_ptr<URLConnection> start(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);
    void cancel();
    const URLRequest& request() const { return request_; }
    // True once finish or failure has been delivered, or after `cancel`.
    bool isFinished() const { return finished_; }
    ~URLConnection();

private:
    URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);
    struct Worker;
    void deliver(Worker& worker);
    void end();

    URLRequest request_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    std::shared_ptr<Worker> worker_;
    std::shared_ptr<URLConnection> self_; // held while loading, released on the main thread
    bool finished_ = false;
};

} // namespace fnd
