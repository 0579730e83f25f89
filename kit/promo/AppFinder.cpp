/*
 * Compares the number of apps on the server with the number the player has acknowledged, and turns
 * a gap into a hopping button, an alert or a second request. A delayed call starts the count
 * request; its callbacks gather the reply, and the end of loading hands the text to the handler
 * that checkServerForPromo_ selects. The hops are a loop of animations and delayed calls that runs
 * while currentAppCount_ is below serverAppCount_ and paused_ is false. Answering the more-games
 * alert makes the two counts equal and stores the result, which closes the gap.
 */
#include "kit/promo/AppFinder.h"

#include <limits>
#include <stdexcept>

#include "kit/promo/PromoLinks.h"
#include "platform/foundation/ServiceAddress.h"
#include "kit/promo/UtilitiesStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "util/TextNumbers.h"
#include "util/Utf16.h"
#include "util/Util.h"

namespace kit {

namespace {

constexpr double kRestartDelay = 1.0;

// Clamps instead of cutting off bits: where long has 64 bits, a stored 3000000000 reads as
// 2147483647 and not as a negative count.
std::int32_t storedInteger(std::string_view key)
{
    const long value = fnd::UserDefaults::standard().integerForKey(key);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool isSpaceOrLineEnd(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A reply as text: UTF-8 (anything else reads as the empty text), trimmed at both ends.
std::string_view replyText(const std::string& bytes)
{
    // The result is a view into the caller's bytes, so it must not outlive them.
    if (!Utf16::isValidUtf8(bytes)) return {};
    std::string_view text = bytes;
    while (!text.empty() && isSpaceOrLineEnd(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpaceOrLineEnd(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

std::shared_ptr<AppFinder> AppFinder::create(const ui::Rect& containerFrame, ui::Point offset,
                                             std::string internalAppName, std::int32_t nagCount)
{
    auto finder = ui::View::make<AppFinder>(Passkey{});
    finder->containerFrm_ = containerFrame;
    finder->internalAppName_ = std::move(internalAppName);
    finder->nagCount_ = nagCount;

    const auto image = Util::getImage(kImageName);
    const float w = image ? image->width() : 0;
    const float h = image ? image->height() : 0;
    finder->setFrame({0, 0, w, h + kHopSpace});

    finder->searchTerm_ = kSearchTerm;
    // Derived once here; setSearchTerm does not renew it, so whoever changes the term must set the
    // encoded form as well.
    finder->encodedSearchTerm_ = fnd::percentEscaped(finder->searchTerm_);

    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(image, ui::ControlState::Normal);
    button->setImage(image, ui::ControlState::Highlighted);
    button->setShowsTouchWhenHighlighted(true);
    button->setFrame({0, kHopSpace, w, h});
    button->setName("AppFinderButton");
    std::weak_ptr<AppFinder> weak = finder;
    button->addAction([weak] {
        if (auto self = weak.lock()) self->promptUserToFindApps();
    });
    button->setEnabled(true);
    finder->addSubview(button);
    finder->zButton_ = std::move(button);

    // The first hop steps the counter from 2 to 0, which makes it the highest one.
    finder->jumpCounter_ = 2;
    finder->origOrientation_ = true;
    // Puts the lower right corner `offset` in from the container's. A 60 x 40 image gives a 60 x
    // 60 view; in a 320 x 480 container without offset its centre is (290, 450).
    finder->setCenter({containerFrame.size.width - w / 2 - offset.x,
                       containerFrame.size.height - (h + kHopSpace) / 2 - offset.y});

    finder->currentAppCount_ = storedInteger(kAppsCountKey);
    // Starting without a gap keeps the button still until a reply reports a higher count.
    finder->serverAppCount_ = finder->currentAppCount_;

    fnd::performAfterDelay(finder, kServerCheckDelay, [raw = finder.get()] { raw->checkServerForNewApps(); });
    return finder;
}

AppFinder::~AppFinder()
{
    if (connection_) connection_->cancel();
}

std::shared_ptr<AppFinder> AppFinder::self()
{
    auto me = sharedAs<AppFinder>();
    if (!me) throw std::logic_error("an AppFinder must be held by a shared pointer");
    return me;
}

// Leaves currentAppCount_ alone, so storing a count does not by itself end the hops of this
// session.
void AppFinder::storeAppCount(std::int32_t count)
{
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(count, kAppsCountKey);
    defaults.setInteger(0, kNagCountKey);
    defaults.synchronize();
}

void AppFinder::checkServerForNewApps()
{
    // Must be set before the request starts, as it decides which handler gets the reply.
    checkServerForPromo_ = false;
    startRequest(links::serviceURL("web.host", kAppCountPath));
}

void AppFinder::startRequest(const std::optional<std::string>& url)
{
    // Without a host the service is off: no request, nothing more.
    if (!url) return;
    connection_ = fnd::URLConnection::start({*url, kRequestTimeout}, self());
    replyRefused_ = false;
    data_ = std::string();
}

void AppFinder::dropConnection()
{
    connection_.reset();
    data_.reset();
    replyRefused_ = false;
}

void AppFinder::connectionDidReceiveResponse(fnd::URLConnection& connection, const fnd::URLResponse& response)
{
    // A callback from a connection that has since been dropped or replaced must not touch the
    // current reply.
    if (!isCurrent(connection)) return;
    // Each response starts the text afresh, so the bytes of an earlier one are not mixed in.
    data_ = std::string();
    // An error page is no reply of the service, whatever its text begins with.
    replyRefused_ = response.statusCode < 200 || response.statusCode > 299;
}

void AppFinder::connectionDidReceiveData(fnd::URLConnection& connection, const std::string& data)
{
    if (!isCurrent(connection)) return;
    if (!data_) data_ = std::string();
    *data_ += data;
}

void AppFinder::connectionDidFailWithError(fnd::URLConnection& connection, const fnd::URLError&)
{
    if (isCurrent(connection)) dropConnection();
}

void AppFinder::connectionDidFinishLoading(fnd::URLConnection& connection)
{
    if (!isCurrent(connection)) return;
    bool askMessageCenter = false;
    if (data_ && !data_->empty() && !replyRefused_) {
        // An exception from a handler ends here, so the connection is dropped in every case and a
        // later request starts clean.
        try {
            const std::string_view text = replyText(*data_);
            if (checkServerForPromo_) handlePromoReply(text);
            else askMessageCenter = handleAppCountReply(text);
        } catch (const std::exception& error) {
            fnd::logf("More-games reply dropped: %s", error.what());
            askMessageCenter = false;
        }
    }
    // The text handled above points into data_, so the drop has to come after it. It also has to
    // come before the next request, whose connection it would otherwise discard.
    dropConnection();
    // Only now: one request at a time.
    if (askMessageCenter) checkServerForPromoMsg();
}

// With 10 acknowledged, a reply of 10 or less does nothing, 13 brings the alert, and 11 or 12 goes
// on to the nag limit. With 0 acknowledged, a reply of 12 stores 11.
bool AppFinder::handleAppCountReply(std::string_view text)
{
    const std::int32_t count = TextNumbers::intValue(text);
    const std::int32_t acknowledged = currentAppCount_;
    if (count <= acknowledged) return false;

    serverAppCount_ = count;
    moveButtonUp();
    if (acknowledged <= 0) {
        // Nothing acknowledged yet: the next launch finds a gap of one.
        storeAppCount(count - 1);
        return false;
    }
    const long long gap = static_cast<long long>(count) - acknowledged;
    if (gap >= 3) {
        promptUserToFindApps();
        return false;
    }
    // With a limit of 3, a stored 2 still asks the message center and a stored 3 does not. Only
    // the stored count moves up here, so the button hops on for this session.
    if (storedInteger(kNagCountKey) >= nagCount_) {
        storeAppCount(count);
        return false;
    }
    return true;
}

float AppFinder::restCenterY() const { return zButton_->frame().size.height / 2 + kHopSpace; }

// The new counter sets the height: 0, 1 and 2 lift the button 20, 15 and 10 points above rest, in
// 0.3, 0.2 and 0.15 s. The change block borrows y by reference, so it must run before this call
// returns; the completion holds the finder weakly.
void AppFinder::moveButtonUp()
{
    if (paused_ || !zButton_) return;
    const double duration = jumpCounter_ == 2 ? 0.3 : jumpCounter_ == 1 ? 0.15 : 0.2;
    jumpCounter_ = (jumpCounter_ + 1) % 3;
    const float y = static_cast<float>(jumpCounter_ * 5) + zButton_->frame().size.height / 2;
    const std::weak_ptr<AppFinder> weak = self();
    ui::animate(
        duration, [&] { zButton_->setCenter({zButton_->center().x, y}); },
        [weak](bool) {
            if (auto me = weak.lock()) me->moveButtonDown();
        });
}

void AppFinder::moveButtonDown()
{
    // There is no test of paused_ here: a button caught in mid-hop still comes down to rest, and
    // the loop then ends in pauseButton.
    if (!zButton_) return;
    const double duration = jumpCounter_ == 0 ? 0.15 : 0.1;
    const std::weak_ptr<AppFinder> weak = self();
    ui::animate(
        duration, [&] { zButton_->setCenter({zButton_->center().x, restCenterY()}); },
        [weak](bool) {
            if (auto me = weak.lock()) me->pauseButton();
        });
}

void AppFinder::pauseButton()
{
    if (currentAppCount_ >= serverAppCount_ || paused_) return;
    // Two near-immediate repeats follow the higher hops, then 0.8 s of rest after the lowest.
    // Going through a delayed call lets pauseJumpIfNecessary cancel the next hop.
    fnd::performAfterDelay(self(), jumpCounter_ == 2 ? 0.8 : 0.001, [this] { moveButtonUp(); });
}

void AppFinder::pauseJumpIfNecessary()
{
    paused_ = true;
    fnd::RunLoop::main().cancelPreviousPerformRequests(this);
    if (zButton_) zButton_->setCenter({zButton_->center().x, restCenterY()});
}

void AppFinder::resumeJumpIfNecessary()
{
    paused_ = false;
    if (currentAppCount_ < serverAppCount_) {
        // Clears a hop already waiting, so that repeated resumes do not queue several.
        fnd::RunLoop::main().cancelPreviousPerformRequests(this);
        fnd::performAfterDelay(self(), kRestartDelay, [this] { moveButtonUp(); });
    }
}

void AppFinder::rotateWithOffset(ui::Point offset)
{
    const bool wasUpright = origOrientation_;
    origOrientation_ = !origOrientation_;
    const ui::Size size = frame().size;
    const ui::Rect& container = containerFrm_;
    if (wasUpright) {
        // A container at y 20 of 320 x 460 counts as 480 x 300 once turned; a 60 x 60 view without
        // offset is then centred at (450, 270).
        setCenter({container.size.height + container.origin.y - size.width / 2 - offset.x,
                   container.size.width - container.origin.y - size.height / 2 - offset.y});
    } else {
        setCenter({container.size.width - size.width / 2 - offset.x, container.size.height - size.height / 2 - offset.y});
    }
}

std::string AppFinder::getMoreGamesPrompt() const { return utilities::format("appFinderAlertMessage", searchTerm_); }

std::string AppFinder::getMoreGamesLink() const
{
    if (Util::isOS7orHigher()) return links::storeArtistLink();
    return links::storeSearchLink(encodedSearchTerm_);
}

void AppFinder::promptUserToFindApps()
{
    paused_ = true;
    auto alert = std::make_shared<ui::AlertView>(utilities::text("appFinderAlertTitle"), getMoreGamesPrompt(),
                                                 std::weak_ptr<ui::AlertViewDelegate>(self()),
                                                 utilities::text("appFinderCancel"),
                                                 std::vector<std::string>{utilities::text("appFinderOK")});
    // Both alerts share this delegate, and the tag is what tells their answers apart.
    alert->setTag(kMoreGamesAlertTag);
    alert->show();
}

void AppFinder::findApps()
{
    const std::string link = getMoreGamesLink();
    fnd::logf("Redirecting to '%s' for related products.", link.c_str());
    ui::Application::shared().openURL(link);
}

void AppFinder::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kPromoAlertTag) answerPromoAlert(buttonIndex);
    else answerMoreGamesAlert(buttonIndex);
}

// Index 1 is the OK button. Declining acknowledges too, so the same count does not bring the alert
// again at the next launch.
void AppFinder::answerMoreGamesAlert(int buttonIndex)
{
    if (buttonIndex == 1) {
        fnd::log("show related products");
        acknowledge();
        findApps();
    } else {
        fnd::log("cancelled related products");
        acknowledge();
    }
}

void AppFinder::acknowledge()
{
    currentAppCount_ = serverAppCount_;
    storeAppCount(currentAppCount_);
}

} // namespace kit
