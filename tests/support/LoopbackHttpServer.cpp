/*
 * Puts plain request and response structs in front of cpp-httplib, so handlers never touch its
 * types. Both constructors register through route, whose adapter converts the request, runs the
 * handler and copies its answer back. start then binds a port and launches the listening thread,
 * and the destructor stops the server before joining that thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace testsupport {

namespace {

HttpRequest seenRequest(const httplib::Request& request)
{
    HttpRequest seen{request.method, request.path, request.target, request.body, {}, {}};
    // emplace ignores a name that is already there, and the map compares without case, so "accept"
    // after "Accept" changes nothing.
    for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
    for (const auto& match : request.matches) seen.matches.push_back(match.str());
    return seen;
}

void answer(const HttpResponse& answer, httplib::Response& response)
{
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    if (answer.content) response.set_content(answer.content->first, answer.content->second);
    if (answer.redirect) response.set_redirect(*answer.redirect);
    if (answer.chunks) {
        // The source is copied into the provider because the HttpResponse is a local of the
        // adapter and is gone by the time the body is sent.
        response.set_chunked_content_provider(
            answer.chunks->second, [source = answer.chunks->first](std::size_t offset, httplib::DataSink& sink) {
                const auto piece = source(offset);
                if (!piece) {
                    sink.done();
                    return true;
                }
                return sink.write(piece->data(), piece->size());
            });
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(const HttpRoutes& routes, std::function<void(const HttpRequest&)> onEveryRequest)
    : server_(std::make_unique<httplib::Server>())
{
    if (onEveryRequest) {
        server_->set_pre_routing_handler(
            [onEveryRequest = std::move(onEveryRequest)](const httplib::Request& request, httplib::Response&) {
                // matches is still empty in this request, since no path pattern has been tried
                // yet.
                onEveryRequest(seenRequest(request));
                // Unhandled passes the request on to the routes; Handled would end it here.
                return httplib::Server::HandlerResponse::Unhandled;
            });
    }
    for (const auto& [method, pathPattern, handler] : routes) route(method, pathPattern, handler);
    start();
}

LoopbackHttpServer::LoopbackHttpServer(const std::vector<std::string>& methods, HttpHandler handler)
    : server_(std::make_unique<httplib::Server>())
{
    for (const auto& method : methods) route(method, ".*", handler);
    start();
}

void LoopbackHttpServer::route(const std::string& method, const std::string& pathPattern, HttpHandler handler)
{
    const auto adapter = [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        HttpResponse reply;
        // Starts from the library's own status, so a handler that sets none hands the same value
        // back.
        reply.status = response.status;
        handler(seenRequest(request), reply);
        answer(reply, response);
    };
    // An unknown method throws before start has run, so no thread is left behind by the failed
    // constructor.
    if (method == "GET") server_->Get(pathPattern, adapter);
    else if (method == "POST") server_->Post(pathPattern, adapter);
    else if (method == "PUT") server_->Put(pathPattern, adapter);
    else throw std::invalid_argument("LoopbackHttpServer: no route for method " + method);
}

void LoopbackHttpServer::start()
{
    // Bound on the calling thread, so the port is known when the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The thread needs a moment to begin listening. When the ten seconds pass, the constructor
    // still returns, and isRunning tells the difference.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    server_->stop();
    // Not joinable when binding failed, since start returned before making the thread.
    if (thread_.joinable()) thread_.join();
}

bool LoopbackHttpServer::isRunning() const { return port_ > 0 && server_->is_running(); }

std::map<std::string, std::string> formFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    // A repeated name keeps its last value: "a=1&a=2" gives "2" for a.
    for (const auto& [name, value] : params) fields[name] = value;
    return fields;
}

} // namespace testsupport
