/*
 * Sends posts to the player's feed and keeps the time of the last one. A stock message passes the
 * six-hour gate first and then goes out through postToFacebook, which stores the time; a direct
 * call to postToFacebook skips the gate but still restarts the six hours.
 */
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/TavrelAppDelegate.h"
#include "kit/social/FacebookFeedPost.h"
#include "kit/social/FacebookManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "util/Util.h"

namespace app {

namespace {

// getLastPostTime reads the same key under its own literal, so both have to change together.
constexpr const char* kLastPostTimeKey = "lastPostTime";
// Stock messages go out at most this often.
constexpr std::int64_t kStockPostInterval = 6 * 3600;
constexpr const char* kStockMessages[] = {"SocialDistroMsg1", "SocialDistroMsg2", "SocialDistroMsg3"};
constexpr const char* kPostDescription =
    "Are you bored?  Stuck somewhere with nothing to do?  We have just the perfect APP for you! TAVRO will probably be "
    "one of the MOST INSANELY ADDICTIVE game you will ever play!";

// The present time stamp in whole seconds since the reference date.
std::int32_t nowInWholeSeconds() { return static_cast<std::int32_t>(fnd::timeIntervalSinceReferenceDate()); }

} // namespace

void TavrelAppDelegate::saveLastPostTime()
{
    auto& defaults = fnd::UserDefaults::standard();
    // Written as text because getLastPostTime reads a string.
    defaults.setObject(std::to_string(nowInWholeSeconds()), kLastPostTimeKey);
    defaults.synchronize();
}

void TavrelAppDelegate::postToFacebookIfNecessary()
{
    const std::int32_t now = nowInWholeSeconds();
    // Widened to 64 bits so the subtraction cannot overflow. With a last post at 1000, 22599 is
    // refused (21599 seconds) and 22600 passes. A clock set back gives a negative difference and
    // is refused too.
    if (static_cast<std::int64_t>(now) - getLastPostTime() < kStockPostInterval) return;
    srandom(static_cast<unsigned>(now));
    // The 3 matches the length of kStockMessages; a changed list needs it changed as well.
    postToFacebook(fnd::localized(kStockMessages[random() % 3]));
}

void TavrelAppDelegate::postToFacebook(const std::string& message)
{
    const auto manager = kit::FacebookManager::sharedFacebook();
    // Leaves before the time is saved, so an attempt while logged out does not use up the six
    // hours.
    if (!manager->isLoggedIn()) return;
    const auto& settings = fnd::Settings::shared();
    kit::FacebookFeedPost post;
    post.setMessage(message);
    post.setActionName(fnd::localized("PlayButtonTitle"));
    post.setActionLink(Util::getAppStoreLink(settings.string("store.id.lite")));
    post.setLink(settings.string("social.page"));
    post.setDescription(kPostDescription);
    post.setPicture(settings.string("social.picture"));
    manager->publishToFeed(post);
    // The post is on its way: the six-hour gate and the social award count from now.
    saveLastPostTime();
}

} // namespace app
