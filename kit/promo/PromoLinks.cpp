/*
 * Builds addresses as plain strings from host settings and escaped values; nothing here opens or
 * requests them. Service addresses can be absent, so callers must test the optional, whereas the
 * store links always return a string, even when their host setting yields no host.
 */
#include "kit/promo/PromoLinks.h"

#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/Settings.h"

namespace kit::links {

namespace {

std::string setting(std::string_view key) { return fnd::Settings::shared().string(key); }

// The host and port of a store host setting; empty when it is empty or refused.
std::string storeHost(std::string_view key)
{
    // Just the host and port are taken, because the store links put their own scheme in front,
    // "itms-apps" or "http".
    const auto host = fnd::readHostSetting(key, "http", fnd::SchemeRule::ServiceScheme);
    return host.origin ? host.origin->hostAndPort() : std::string();
}

} // namespace

std::optional<std::string> serviceURL(std::string_view hostSetting, std::string_view pathAndQuery)
{
    const auto host = fnd::readHostSetting(hostSetting, "http", fnd::SchemeRule::ServiceScheme);
    if (!host.origin) return std::nullopt;
    // The path is appended as given, so the caller supplies the leading slash and escapes the
    // values in the query.
    return host.origin->base() + std::string(pathAndQuery);
}

std::string storeArtistLink()
{
    return "itms-apps://" + storeHost("store.host") + "/apps/" + fnd::percentEscaped(setting("store.artist"));
}

std::string storeSearchLink(std::string_view encodedTerm)
{
    // The term is not escaped again here: a second pass would turn "%20" into "%2520" and search
    // for the wrong text.
    return "http://" + storeHost("store.search.host") + "/WebObjects/MZSearch.woa/wa/search?term=" +
           std::string(encodedTerm) + "&media=software";
}

std::string storeReviewLink(std::string_view appId)
{
    return "itms-apps://" + storeHost("store.host") + "/app/id" + fnd::percentEscaped(appId) + "?mt=8";
}

std::string webReviewLink(std::string_view appId)
{
    return "http://" + storeHost("store.host") +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + fnd::percentEscaped(appId);
}

std::optional<std::string> supportPageLink(std::string_view internalAppName)
{
    // The absent result of serviceURL passes straight through to the caller.
    return serviceURL("web.host", "/apps/SupportCtr/Support.aspx?appId=" + fnd::percentEscaped(internalAppName));
}

} // namespace kit::links
