/*
 * Builds ad server addresses and carries out one GET per AdServerCall. start gives the completion
 * to a shared Receiver, which gathers the status and body from the connection's callbacks and has
 * parseAdReply turn them into a result. Success, failure and a missing host all end in
 * Receiver::answer, which empties `done` before calling it, so a second ending finds nothing to
 * call.
 */
#include "platform/clients/ads/AdServerCall.h"

#include <curl/curl.h>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/URLConnection.h"

namespace ads {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string escaped(std::string_view text)
{
    // A byte outside the unreserved set becomes '%' and its two hex digits, high half first: a
    // space (0x20) gives "%20". The loop reads unsigned char because a negative char would index
    // outside kHex.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// True for "http://" or "https://" followed by a host.
bool hasHost(const std::string& url)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0)
            return url[scheme.size()] != '/' && url[scheme.size()] != '?';
    }
    return false;
}

} // namespace

std::string adServerURL(std::string_view hostSetting, std::string_view path)
{
    const auto setting = fnd::readHostSetting(hostSetting, "http", fnd::SchemeRule::ServiceScheme);
    if (!setting.origin) return {};
    return setting.origin->base() + std::string(path);
}

std::string withQuery(std::string url, const std::vector<std::pair<std::string, std::string>>& query)
{
    for (const auto& [name, value] : query) {
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += escaped(name) + "=" + escaped(value);
    }
    return url;
}

// Takes the connection's callbacks; forgets `done` once it has answered or been cancelled.
struct AdServerCall::Receiver : fnd::URLConnectionDelegate {
    void connectionDidReceiveResponse(fnd::URLConnection&, const fnd::URLResponse& response) override
    {
        status = response.statusCode;
    }
    void connectionDidReceiveData(fnd::URLConnection&, const std::string& data) override { body += data; }
    void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError& error) override
    {
        if (error.code == CURLE_OPERATION_TIMEDOUT)
            answer(AdError{AdErrorKind::TimedOut, "the ad server did not answer in time"});
        else if (error.code == fnd::URLError::kTooLarge)
            answer(AdError{AdErrorKind::BadReply, "bad ad reply: " + error.description});
        else
            answer(AdError{AdErrorKind::NetworkDown, "no connection to the ad server: " + error.description});
    }
    void connectionDidFinishLoading(fnd::URLConnection&) override { answer(parseAdReply(status, body)); }

    void answer(const AdResult& result)
    {
        // The completion is moved into a local before it runs, so it stays alive even if it drops
        // the AdServerCall, whose destructor clears `done`.
        connection.reset();
        if (auto call = std::exchange(done, nullptr)) call(result);
    }

    Completion done;
    std::shared_ptr<fnd::URLConnection> connection;
    long status = 0;
    std::string body;
};

AdServerCall::AdServerCall(std::string url) : url_(std::move(url)), receiver_(std::make_shared<Receiver>()) {}

std::unique_ptr<AdServerCall> AdServerCall::start(std::string url, Completion done)
{
    std::unique_ptr<AdServerCall> call(new AdServerCall(std::move(url)));
    call->receiver_->done = std::move(done);
    if (!hasHost(call->url_)) {
        std::weak_ptr<Receiver> receiver = call->receiver_;
        // The error waits for the next turn so that `done` does not run before start has returned
        // the call to its owner.
        fnd::RunLoop::main().performNextTurn([receiver] {
            if (auto live = receiver.lock()) live->answer(AdError{AdErrorKind::NoServer, "no ad server is set"});
        });
        return call;
    }
    call->receiver_->connection = fnd::URLConnection::start({call->url_, kTimeout}, call->receiver_);
    return call;
}

void AdServerCall::cancel()
{
    // `done` is cleared first, so a callback that arrives while the connection is being cancelled
    // reaches nobody. Taking the connection out makes a repeated cancel, such as the destructor's,
    // do nothing.
    receiver_->done = nullptr;
    if (auto connection = std::exchange(receiver_->connection, nullptr)) connection->cancel();
}

AdServerCall::~AdServerCall() { cancel(); }

} // namespace ads
