/*
 * Turns an ad server's status and body into either an AdContent or an AdError. The status is
 * judged before the body is looked at, then the fields are checked and copied in turn, and the
 * first one that does not hold ends the parse, so a half-filled ad is not handed out. Picture and
 * address are required; the other two fields keep their defaults when absent.
 */
#include "platform/clients/ads/AdReply.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/ResourceError.h"
#include "platform/media/Image.h"

namespace ads {

namespace {

AdError bad(std::string why) { return {AdErrorKind::BadReply, "bad ad reply: " + std::move(why)}; }

bool isWebAddress(const std::string& url)
{
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0 && url[prefix.size()] != '/')
            return true;
    }
    return false;
}

} // namespace

AdResult parseAdReply(long status, const std::string& body)
{
    if (status == 204) return AdError{AdErrorKind::NoAd, "no ad to show"};
    if (status == 403) return AdError{AdErrorKind::Refused, "the ad server refuses this application"};
    if (status != 200) return bad("status " + std::to_string(status));

    const auto parsed = fnd::parseJsonOrNone(body, "an ad server's reply");
    if (!parsed) return bad("not JSON");
    const auto& reply = *parsed;
    if (!reply.is_object()) return bad("not an object");

    AdContent ad;
    const auto image = reply.find("image");
    if (image == reply.end() || !image->is_string() || image->get<std::string>().empty())
        return bad("\"image\" must be a picture name");
    ad.image = image->get<std::string>();
    // A name without a picture and a picture that throws while it loads both end as a bad reply,
    // so the ad is turned down before a screen is built for it.
    try {
        if (!media::Image::named(ad.image)) return bad("no picture \"" + ad.image + "\"");
    } catch (const fnd::ResourceError& error) {
        return bad(error.what());
    }

    const auto click = reply.find("clickUrl");
    if (click == reply.end() || !click->is_string() || !isWebAddress(click->get<std::string>()))
        return bad("\"clickUrl\" must be an http or https address");
    ad.clickURL = click->get<std::string>();

    if (const auto type = reply.find("advertType"); type != reply.end()) {
        if (!type->is_number_integer() || (type->get<int>() != 1 && type->get<int>() != 2))
            return bad("\"advertType\" must be 1 or 2");
        ad.advertType = type->get<int>();
    }
    // Zero is let through apart from the range, since it means no next ad: 0, 10 and 3600 pass, 5
    // and 3601 are refused.
    if (const auto refresh = reply.find("refresh"); refresh != reply.end()) {
        // A short refresh would have the banner ask the server all the time.
        if (!refresh->is_number() || !std::isfinite(refresh->get<double>()) ||
            (refresh->get<double>() != 0 && (refresh->get<double>() < 10 || refresh->get<double>() > 3600)))
            return bad("\"refresh\" must be 0 or 10 to 3600 seconds");
        ad.refresh = refresh->get<double>();
    }
    return ad;
}

} // namespace ads
