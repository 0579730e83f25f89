/*
 * Sends one request to the social graph and turns its outcome into a single call of the
 * completion. `start` checks the address and the session, builds the HTTP request and hands a
 * shared receiver to the connection. The receiver gathers status and body, and
 * `graphAnswerFromReply` sorts the finished reply into a JSON object or an error. Request and
 * receiver share the completion: whoever answers first, or `cancel`, empties it, and later answers
 * do nothing.
 */
#include "platform/clients/social/GraphRequest.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/clients/social/GraphAnswer.h"

#include "platform/clients/social/Session.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/URLConnection.h"

namespace social {

namespace {

constexpr const char* kExpiredLoginText = "Your login has expired. Please log in again.";

// A graph path is made of path characters only: anything else is escaped, so the path can
// never change the address's host or query.
std::string escapedPath(const std::string& path)
{
    // Escapes byte by byte and keeps the slashes. Leading slashes go because `start` puts one
    // after the base address: "/me/feed" becomes "me/feed".
    std::string out;
    for (const char c : path) {
        out += c == '/' ? std::string("/") : fnd::percentEscaped(std::string_view(&c, 1));
    }
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    return out;
}

// Names and values are escaped before they are joined, so a '&' or '=' inside a value cannot split
// a pair. The map's order gives pairs sorted by name: "a=1&b=2".
std::string formBody(const GraphParameters& parameters)
{
    std::string body;
    for (const auto& [name, value] : parameters) {
        if (!body.empty()) body += '&';
        body += fnd::percentEscaped(name) + "=" + fnd::percentEscaped(value);
    }
    return body;
}

} // namespace

GraphError graphErrorFromReply(long httpStatus, const std::string& body)
{
    GraphError error;
    error.httpStatus = httpStatus;
    error.message = "the social graph answered with status " + std::to_string(httpStatus);
    // A body that does not parse becomes null, so the status message above stays and the code
    // stays 0.
    const auto json = fnd::parseJsonOrNone(body, "the social graph's reply").value_or(nullptr);
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        const auto& details = json["error"];
        // Each field's type is tested first, since `get` throws on a value of another type.
        if (details.contains("code") && details["code"].is_number_integer()) error.code = details["code"].get<long>();
        if (details.contains("message") && details["message"].is_string()) error.message = details["message"].get<std::string>();
        if (details.contains("error_user_msg") && details["error_user_msg"].is_string())
            error.userMessage = details["error_user_msg"].get<std::string>();
    }
    // The graph's own words for the player win. Code 190 without such words gets the expired-login
    // text, and so sets the flag below; another code without them stays silent.
    if (error.userMessage.empty() && error.code == kInvalidTokenCode) error.userMessage = kExpiredLoginText;
    error.shouldNotifyUser = !error.userMessage.empty();
    return error;
}

GraphAnswer graphAnswerFromReply(long httpStatus, const std::string& body)
{
    // Success is 200 to 299. A 204 with an empty body passes this line but ends as an error below,
    // because an empty text is not a JSON object.
    if (httpStatus < 200 || httpStatus >= 300) return {nlohmann::json(), graphErrorFromReply(httpStatus, body)};
    auto json = fnd::parseJsonOrNone(body, "the social graph's reply").value_or(nullptr);
    if (json.is_object()) return {std::move(json), std::nullopt};
    GraphError error;
    error.httpStatus = httpStatus;
    error.message = "the social graph's reply is not a JSON object";
    return {nlohmann::json(), error};
}

struct GraphRequest::Receiver : fnd::URLConnectionDelegate {
    explicit Receiver(GraphCompletion done) : completion(std::move(done)) {}

    void connectionDidReceiveResponse(fnd::URLConnection&, const fnd::URLResponse& response) override
    {
        status = response.statusCode;
    }
    void connectionDidReceiveData(fnd::URLConnection&, const std::string& data) override { body += data; }
    void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError& failure) override
    {
        // Code and HTTP status stay 0 here, which marks a failure of the connection.
        GraphError error;
        error.message = "no reply from the social graph: " + failure.description;
        answer(nlohmann::json(), error);
    }
    void connectionDidFinishLoading(fnd::URLConnection&) override
    {
        // The body can arrive in several pieces, so it is judged here, once it is complete.
        const auto reply = graphAnswerFromReply(status, body);
        answer(reply.result, reply.error);
    }

    void answer(const nlohmann::json& result, const std::optional<GraphError>& error)
    {
        if (!completion) return;
        // The completion is moved out and emptied before it runs, so a cancel or second answer
        // from inside it finds nothing to call. A moved-from function has no defined content,
        // hence the explicit null.
        const auto done = std::move(completion);
        completion = nullptr;
        done(result, error);
    }

    GraphCompletion completion;
    long status = 0;
    std::string body;
};

std::shared_ptr<GraphRequest> GraphRequest::start(const Session& session, const std::string& graphPath,
                                                  const GraphParameters& parameters, const std::string& httpMethod,
                                                  GraphCompletion completion)
{
    auto request = std::make_shared<GraphRequest>();
    request->receiver_ = std::make_shared<Receiver>(std::move(completion));
    // The queued task shares the receiver, so the error is delivered even if the caller drops the
    // request, while a cancel before the next turn still silences it.
    const auto fail = [&](std::string message) {
        GraphError error;
        error.message = std::move(message);
        // Answered on the next turn, as a reply would be, never inside the caller.
        fnd::RunLoop::main().performNextTurn([receiver = request->receiver_, error] { receiver->answer(nullptr, error); });
        return request;
    };
    const auto address = fnd::serviceAddress("social.host");
    if (!address.isOn()) return fail("the social graph cannot be reached: " + address.problem);
    // This must come before the header below, which dereferences the token that a closed session
    // lacks.
    if (!session.isOpen()) return fail("the session is not open");

    fnd::URLRequest http;
    http.url = address.base + "/" + escapedPath(graphPath);
    http.timeoutInterval = kTimeout;
    http.httpMethod = httpMethod;
    http.headers.emplace_back("Authorization", "Bearer " + session.accessToken()->token);
    // GET carries the parameters in the query; the other methods send the same encoding as a form
    // body.
    if (httpMethod == "GET") {
        if (!parameters.empty()) http.url += "?" + formBody(parameters);
    } else {
        http.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        http.body = formBody(parameters);
    }
    request->connection_ = fnd::URLConnection::start(std::move(http), request->receiver_);
    return request;
}

void GraphRequest::cancel()
{
    // There is no connection when `start` failed early; emptying the completion then stops the
    // queued error.
    if (connection_) connection_->cancel();
    receiver_->completion = nullptr;
}

} // namespace social
