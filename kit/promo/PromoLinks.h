#pragma once

#include <optional>
#include <string>
#include <string_view>

// The addresses the more-games finder and the rating solicitor open or ask. Hosts and the
// maker's artist handle are settings: "web.host" (the maker's web host), "msgcenter.host",
// "store.host" (the store application's and the web store's host), "store.search.host" and
// "store.artist". Every value put into an address is percent-escaped, so no setting or name
// can change the address's host, path or query; a host setting that is not a host with an
// optional port (fnd::readHostSetting) counts as empty.
namespace kit::links {

// "http://HOST" and the path (with its query) on the host of that setting; none when the
// setting is empty, which means the service is off, or is refused by fnd::readHostSetting.
std::optional<std::string> serviceURL(std::string_view hostSetting, std::string_view pathAndQuery);

// The store application's page of the maker's apps: "itms-apps://HOST/apps/ARTIST".
std::string storeArtistLink();
// The web store's search for software: "http://SEARCHHOST/WebObjects/MZSearch.woa/wa/search"
// with the query "term=TERM&media=software"; the term is given escaped.
std::string storeSearchLink(std::string_view encodedTerm);

// An app's review page: in the store application "itms-apps://HOST/app/idID?mt=8", on the web
// "http://HOST/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=ID".
std::string storeReviewLink(std::string_view appId);
std::string webReviewLink(std::string_view appId);

// The maker's support page for an app: "/apps/SupportCtr/Support.aspx?appId=NAME" on the web
// host; none without a web host.
std::optional<std::string> supportPageLink(std::string_view internalAppName);

} // namespace kit::links
