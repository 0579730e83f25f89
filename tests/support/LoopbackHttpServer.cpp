#include "tests/support/LoopbackHttpServer.h"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace testsupport {

LoopbackHttpServer::LoopbackHttpServer(const std::function<void(httplib::Server&)>& registerHandlers)
    : server_(std::make_unique<httplib::Server>())
{
    registerHandlers(*server_);
    start();
}

LoopbackHttpServer::LoopbackHttpServer(const std::vector<std::string>& methods,
                                       std::function<void(const HttpRequest&, HttpResponse&)> handler)
    : server_(std::make_unique<httplib::Server>())
{
    const auto route = [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        HttpRequest seen{request.method, request.path, request.target, request.body, {}};
        for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
        HttpResponse answer;
        answer.status = response.status;
        handler(seen, answer);
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        if (answer.content) response.set_content(answer.content->first, answer.content->second);
    };
    for (const auto& method : methods) {
        if (method == "GET") server_->Get(".*", route);
        else if (method == "POST") server_->Post(".*", route);
        else if (method == "PUT") server_->Put(".*", route);
        else throw std::invalid_argument("LoopbackHttpServer: no route for method " + method);
    }
    start();
}

void LoopbackHttpServer::start()
{
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool LoopbackHttpServer::isRunning() const { return port_ > 0 && server_->is_running(); }

std::map<std::string, std::string> formFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    for (const auto& [name, value] : params) fields[name] = value;
    return fields;
}

} // namespace testsupport
