#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

// Header names compare without regard to case, as HTTP has them.
struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// A request as a loopback server saw it; of a header sent more than once, the first value.
struct HttpRequest {
    std::string method;
    std::string path;
    std::string target; // path and query
    std::string body;
    std::map<std::string, std::string, HeaderNameLess> headers;
    // Of a route's path pattern: the whole path, then each group's match.
    std::vector<std::string> matches;

    // The header's value, empty when it was not sent.
    std::string header(const std::string& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// What the handler answers. A status left at -1 answers 200.
struct HttpResponse {
    // The next piece of a body sent in chunks, from its offset; none when the body is complete.
    using ChunkSource = std::function<std::optional<std::string>(std::size_t offset)>;

    int status = -1;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::pair<std::string, std::string>> content; // body and content type
    std::optional<std::string> redirect;                        // Location of a 302 answer
    std::optional<std::pair<ChunkSource, std::string>> chunks;  // chunked body and content type
    void setHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    void setContent(std::string body, std::string type) { content.emplace(std::move(body), std::move(type)); }
    void setRedirect(std::string location) { redirect = std::move(location); }
    void setChunkedContent(std::string type, ChunkSource source) { chunks.emplace(std::move(source), std::move(type)); }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

// Requests of one method ("GET", "POST", "PUT") whose whole path matches a regular expression.
struct HttpRoute {
    std::string method;
    std::string pathPattern;
    HttpHandler handler;
};
using HttpRoutes = std::vector<HttpRoute>;

// An HTTP server on a free loopback port, listening on its own thread from construction until
// destruction. The handlers are registered before it starts listening. cpp-httplib is compiled
// in this library's source only. Handlers run on the server's threads.
class LoopbackHttpServer {
public:
    // The routes, tried in order; a request no route takes answers 404. `onEveryRequest`, when
    // set, sees each request first, also those no route takes.
    explicit LoopbackHttpServer(const HttpRoutes& routes, std::function<void(const HttpRequest&)> onEveryRequest = {});
    // One handler answers the requests of the given methods ("GET", "POST", "PUT") to every path.
    LoopbackHttpServer(const std::vector<std::string>& methods, HttpHandler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The bound port; not above zero when binding failed.
    int port() const { return port_; }
    // "http://127.0.0.1:PORT".
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool isRunning() const;

private:
    void route(const std::string& method, const std::string& pathPattern, HttpHandler handler);
    void start();

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// Decodes a form body "a=1&b=%20x" into its names and values.
std::map<std::string, std::string> formFields(const std::string& body);

} // namespace testsupport
