// The message-center part of the more-games finder: what to promote when the maker lists one
// or two apps more than the player has acknowledged.
#include <string>
#include <vector>

#include "kit/promo/AppFinder.h"
#include "kit/promo/PromoLinks.h"
#include "platform/foundation/ServiceAddress.h"
#include "kit/promo/UtilitiesStrings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "util/TextNumbers.h"
#include "util/Util.h"

namespace kit {

namespace {

constexpr std::string_view kErrorReply = "ERROR!!!";
constexpr std::string_view kLineBreakMark = "<br/>";
constexpr std::int32_t kNothingToPromote = -1;

// The pieces of a text between the separators; a text without one is one piece.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;
         start = found + separator.size())
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

void AppFinder::checkServerForPromoMsg()
{
    checkServerForPromo_ = true;
    const std::string query = "?app=" + fnd::percentEscaped(internalAppName_) +
                              "&id=" + std::to_string(currentAppCount_) + "&promo=y";
    startRequest(links::serviceURL("msgcenter.host", std::string(kMessageCenterPath) + query));
}

void AppFinder::handlePromoReply(std::string_view text)
{
    if (text == kErrorReply) return;
    const auto fields = split(text, "|");
    if (fields.size() != 3) return;
    promoAppId_ = TextNumbers::intValue(fields[2]);
    std::string message;
    for (const auto line : split(fields[1], kLineBreakMark)) {
        message += line;
        message += '\n';
    }
    if (promoAppId_ == kNothingToPromote) promptUserToFindApps();
    else displayPromoMsgFromServer(std::string(fields[0]), message);
}

void AppFinder::displayPromoMsgFromServer(const std::string& title, const std::string& message)
{
    paused_ = true;
    auto alert = std::make_shared<ui::AlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>(self()),
                                                 utilities::text("appFinderCancel"),
                                                 std::vector<std::string>{utilities::text("appFinderOK")});
    alert->setTag(kPromoAlertTag);
    alert->show();
}

void AppFinder::goToPromoApp()
{
    ui::Application::shared().openURL(Util::getAppStoreLink(std::to_string(promoAppId_)));
}

void AppFinder::answerPromoAlert(int buttonIndex)
{
    if (buttonIndex == 1) {
        acknowledge();
        goToPromoApp();
        return;
    }
    // Declined: asked again at a later launch until the nag limit is reached.
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(defaults.integerForKey(kNagCountKey) + 1, kNagCountKey);
    defaults.synchronize();
}

} // namespace kit
