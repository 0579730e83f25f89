#pragma once

#include <string>
#include <variant>

namespace ads {

// One ad as an ad server describes it (AD_SERVERS.md): a picture of the application's
// resources and the address the ad leads to.
struct AdContent {
    std::string image;        // picture file name, found among the resources
    std::string clickURL;     // http or https address shown on the ad's own screen
    int advertType = 2;       // video interstitials only: 1 video, 2 picture
    double refresh = 0;       // MobFox banners only: seconds until the next ad, 0 for none
};

enum class AdErrorKind {
    NoServer,    // the network's host setting is empty: the network is off
    NetworkDown, // no complete reply (refused, unreachable)
    TimedOut,    // no reply within the time limit
    NoAd,        // the server has no ad to give (status 204)
    Refused,     // the server no longer serves this application (status 403)
    BadReply,    // any other status, or a body that is no valid ad
};

// Why a client has no ad. `description` is readable text for the log.
struct AdError {
    AdErrorKind kind = AdErrorKind::BadReply;
    std::string description;
};

using AdResult = std::variant<AdContent, AdError>;

// The ad in a finished reply of the status and body: status 200 with a valid ad object,
// 204 no ad, 403 refused, anything else a bad reply.
AdResult parseAdReply(long status, const std::string& body);

} // namespace ads
