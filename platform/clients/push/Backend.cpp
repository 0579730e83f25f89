/*
 * Posts JSON to the push backend and hands each outcome to a completion. The keys live in one
 * process-wide store that post reads at the time of the call. A Receiver gathers the status and
 * body of a reply, and backendAnswerFromReply turns them into either an object or an error.
 * Failures found before connecting go through the same Receiver, so both routes share its
 * answer-once rule.
 */
#include "platform/clients/push/Backend.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/clients/push/BackendAnswer.h"

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/URLConnection.h"

namespace push {

BackendAnswer backendAnswerFromReply(long httpStatus, const std::string& body)
{
    if (httpStatus < 200 || httpStatus >= 300)
        return {nullptr, BackendError{httpStatus, "the push backend answered with status " + std::to_string(httpStatus)}};
    // Text that does not parse becomes a JSON null here, so it fails the same object check as a
    // valid array or number.
    auto json = fnd::parseJsonOrNone(body, "the push backend's reply").value_or(nullptr);
    if (!json.is_object()) return {nullptr, BackendError{httpStatus, "the push backend's reply is not a JSON object"}};
    return {std::move(json), std::nullopt};
}

namespace {

struct Keys {
    std::string applicationId;
    std::string clientKey;
};

Keys& keys()
{
    static Keys stored;
    return stored;
}

struct Receiver : fnd::URLConnectionDelegate {
    explicit Receiver(Backend::Completion done) : completion(std::move(done)) {}

    void connectionDidReceiveResponse(fnd::URLConnection&, const fnd::URLResponse& response) override
    {
        status = response.statusCode;
    }
    // The body may come in several pieces, so each is appended and nothing is parsed until loading
    // finishes.
    void connectionDidReceiveData(fnd::URLConnection&, const std::string& data) override { body += data; }
    void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError& error) override
    {
        answer(nullptr, BackendError{0, "no reply from the push backend: " + error.description});
    }
    void connectionDidFinishLoading(fnd::URLConnection&) override
    {
        const auto finished = backendAnswerFromReply(status, body);
        answer(finished.reply, finished.error);
    }
    void answer(const nlohmann::json& reply, const std::optional<BackendError>& error)
    {
        // The completion is moved out and cleared before it is called, so a second outcome finds
        // nothing to run and the caller hears one answer.
        if (!completion) return;
        const auto done = std::move(completion);
        completion = nullptr;
        done(reply, error);
    }

    Backend::Completion completion;
    long status = 0;
    std::string body;
};

} // namespace

void Backend::setApplicationId(std::string applicationId, std::string clientKey)
{
    keys() = Keys{std::move(applicationId), std::move(clientKey)};
}

const std::string& Backend::applicationId() { return keys().applicationId; }

bool Backend::hasKeys() { return !keys().applicationId.empty() && !keys().clientKey.empty(); }

void Backend::reset() { keys() = Keys{}; }

void Backend::post(const std::string& path, const nlohmann::json& body, Completion completion)
{
    auto receiver = std::make_shared<Receiver>(std::move(completion));
    // Queued rather than called directly, so the completion does not run while the caller is still
    // inside post. The queued function holds the receiver, which keeps the completion alive until
    // that turn.
    const auto fail = [&](std::string message) {
        fnd::RunLoop::main().performNextTurn(
            [receiver, message = std::move(message)] { receiver->answer(nullptr, BackendError{0, message}); });
    };
    if (!hasKeys()) return fail("the push backend's application keys are not set");
    const auto address = fnd::serviceAddress("backend.host");
    if (!address.isOn()) return fail("the push backend cannot be reached: " + address.problem);

    fnd::URLRequest request;
    request.url = address.base + path;
    request.timeoutInterval = kTimeout;
    request.httpMethod = "POST";
    // With the replace handler, bytes that are not valid UTF-8 are written as the replacement
    // character; the default handler would throw.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.headers = {{"Content-Type", "application/json"},
                       {"X-Application-Id", keys().applicationId},
                       {"X-Client-Key", keys().clientKey}};
    fnd::URLConnection::start(std::move(request), receiver);
}

} // namespace push
