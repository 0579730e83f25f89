#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clients/ads/AdReply.h"

namespace ads {

// "http://HOST" followed by the path, HOST being the value of the setting (a host name with an
// optional ":port", read by fnd::readHostSetting); empty when the setting is empty, which means
// the network is off, or refused.
std::string adServerURL(std::string_view hostSetting, std::string_view path);

// The address with the query appended ("?" or "&" as needed); names and values are
// percent-escaped, so an id from the settings can never change the address's meaning.
std::string withQuery(std::string url, const std::vector<std::pair<std::string, std::string>>& query);

// One request to an ad server: an HTTP GET whose reply (AD_SERVERS.md) becomes an ad or an
// error, handed to `done` on the main thread, once. An address without a host (the network is
// off) fails on the next turn of the loop without any connection. Dropping the call or
// `cancel` stops it; no answer comes after that. Main thread only.
class AdServerCall {
public:
    using Completion = std::function<void(const AdResult& result)>;
    static constexpr double kTimeout = 20.0;

    static std::unique_ptr<AdServerCall> start(std::string url, Completion done);
    ~AdServerCall();
    AdServerCall(const AdServerCall&) = delete;
    AdServerCall& operator=(const AdServerCall&) = delete;

    void cancel();
    const std::string& url() const { return url_; }

private:
    struct Receiver;
    explicit AdServerCall(std::string url);

    std::string url_;
    std::shared_ptr<Receiver> receiver_;
};

} // namespace ads
