#include "kit/promo/PromoLinks.h"

#include "platform/foundation/ServiceAddress.h"
#include "platform/foundation/Settings.h"

namespace kit::links {

namespace {

std::string setting(std::string_view key) { return fnd::Settings::shared().string(key); }

} // namespace

std::optional<std::string> serviceURL(std::string_view hostSetting, std::string_view pathAndQuery)
{
    const std::string host = setting(hostSetting);
    if (host.empty()) return std::nullopt;
    return "http://" + host + std::string(pathAndQuery);
}

std::string storeArtistLink()
{
    return "itms-apps://" + setting("store.host") + "/apps/" + fnd::percentEscaped(setting("store.artist"));
}

std::string storeSearchLink(std::string_view encodedTerm)
{
    return "http://" + setting("store.search.host") + "/WebObjects/MZSearch.woa/wa/search?term=" +
           std::string(encodedTerm) + "&media=software";
}

std::string storeReviewLink(std::string_view appId)
{
    return "itms-apps://" + setting("store.host") + "/app/id" + fnd::percentEscaped(appId) + "?mt=8";
}

std::string webReviewLink(std::string_view appId)
{
    return "http://" + setting("store.host") +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + fnd::percentEscaped(appId);
}

std::optional<std::string> supportPageLink(std::string_view internalAppName)
{
    return serviceURL("web.host", "/apps/SupportCtr/Support.aspx?appId=" + fnd::percentEscaped(internalAppName));
}

} // namespace kit::links
