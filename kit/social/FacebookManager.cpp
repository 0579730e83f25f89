/*
 * Passes posts to the social graph through the client's active session and handles their outcome.
 * Feed posts and scores share one path: postRequestWithGraphPath fixes the method,
 * sendRequestWithGraphPath makes sure a session is open, and startRequestWithGraphPath sends and
 * handles the reply. That reply runs through showFacebookError and then
 * requestFinishedSuccessfully, which may log out. The login state is read anew from the active
 * session at each step, so a logout after one reply affects the next send.
 */
#include "kit/social/FacebookManager.h"

#include <atomic>
#include <mutex>

#include <nlohmann/json.hpp>

#include "kit/social/FacebookFeedPost.h"
#include "platform/clients/social/Session.h"
#include "platform/clients/social/SystemAccounts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"

namespace kit {

namespace {

constexpr const char* kPermissionsKey = "FacebookClientPermissions";

// Each part between commas, exactly as written.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        // For the last part comma is npos, and substr cuts the huge length down to the rest of the
        // text. Empty parts and spaces are kept: "a,, b" gives "a", "" and " b".
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::string resultText(const nlohmann::json& result)
{
    // The replace handler substitutes invalid UTF-8 in a reply; the default handler would throw
    // from inside a log call.
    return result.is_null() ? "(null)" : result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::shared_ptr<FacebookManager> FacebookManager::sharedFacebook()
{
    // The instance is never released, so a plain pointer to it can be read without the lock.
    static std::atomic<FacebookManager*> instance{nullptr};
    static std::shared_ptr<FacebookManager> owner;
    static std::mutex lock;
    // The common case takes no lock. The acquire load pairs with the release store below, so a
    // thread that sees the pointer also sees the finished manager. shared_from_this works because
    // owner already holds it.
    if (FacebookManager* made = instance.load(std::memory_order_acquire)) return made->shared_from_this();
    std::lock_guard guard(lock);
    // Checked again under the lock, since another thread may have made the manager while this one
    // waited. Relaxed order is enough because the mutex already orders the two.
    if (!instance.load(std::memory_order_relaxed)) {
        fnd::log("Initializing sharedFacebook");
        owner = std::make_shared<FacebookManager>();
        // Published last, after owner is set; storing earlier would let other threads use a
        // manager that is not ready.
        instance.store(owner.get(), std::memory_order_release);
    }
    return owner;
}

std::string FacebookManager::clientAppId() { return social::Session::activeSession()->appID(); }

FacebookManager::FacebookManager()
{
    const std::string id = clientAppId();
    if (!id.empty()) fnd::logf("Initialized %s with %s from info plist", "FacebookManager", id.c_str());
    // An empty value names no permission, as a missing one.
    if (const std::string names = fnd::Bundle::main().infoString(kPermissionsKey); !names.empty()) {
        permissions_ = splitAtCommas(names);
    } else {
        fnd::log("you did not configure FacebookClientPermissions in your info.plist, so facebook will run with default "
                 "permissions");
    }
}

bool FacebookManager::isLoggedIn() const { return social::Session::activeSession()->isOpen(); }

void FacebookManager::logout() { social::Session::activeSession()->closeAndClearTokenInformation(); }

bool FacebookManager::openURL(const std::string& url, const std::optional<std::string>& sourceApplication)
{
    return social::Session::activeSession()->handleOpenURL(url, sourceApplication);
}

void FacebookManager::publishToFeed(const FacebookFeedPost& post) { postRequestWithGraphPath("me/feed", post.buildParams()); }

// The score travels as the text given, without a check that it is a number.
void FacebookManager::publishScore(const std::string& score) { postRequestWithGraphPath("me/scores", {{"score", score}}); }

void FacebookManager::postRequestWithGraphPath(const std::string& graphPath, const social::GraphParameters& params)
{
    sendRequestWithGraphPath(graphPath, params, "POST");
}

void FacebookManager::sendRequestWithGraphPath(const std::string& graphPath, const social::GraphParameters& params,
                                               const std::string& httpMethod)
{
    const auto& session = social::Session::activeSession();
    // The session is tested again right after the reopen, so the request goes out just when the
    // session is open by the time openWithoutLoginUI returns. A request that finds it still closed
    // is not queued.
    if (!isLoggedIn()) session->openWithoutLoginUI();
    if (isLoggedIn()) startRequestWithGraphPath(graphPath, params, httpMethod);
}

void FacebookManager::startRequestWithGraphPath(const std::string& graphPath, const social::GraphParameters& params,
                                                const std::string& httpMethod)
{
    // The callback holds a shared pointer to the manager, keeping it alive until the reply
    // arrives. This requires the manager to be owned by a shared pointer, or shared_from_this
    // throws.
    social::GraphRequest::start(*social::Session::activeSession(), graphPath, params, httpMethod,
                                [self = shared_from_this()](const nlohmann::json& result, const std::optional<social::GraphError>& error) {
                                    fnd::logf("Facebook request returned: %s %s", resultText(result).c_str(),
                                              error ? error->description().c_str() : "(null)");
                                    if (error) {
                                        // The alert comes before the logout that the next call
                                        // performs, and its outcome is passed on as suppressAlert.
                                        const bool shown = self->showFacebookError(*error);
                                        self->requestFinishedSuccessfully(false, shown, true);
                                    } else {
                                        self->requestFinishedSuccessfully(true, false, false);
                                    }
                                });
}

bool FacebookManager::showFacebookError(const social::GraphError& error)
{
    if (!error.shouldNotifyUser) return false;
    // The alert has an empty delegate because its one button merely dismisses it; no answer is
    // awaited.
    auto alert = std::make_shared<ui::AlertView>("", error.userMessage, std::weak_ptr<ui::AlertViewDelegate>(),
                                                 fnd::localized("DismissAlert"), std::vector<std::string>{});
    alert->show();
    return true;
}

void FacebookManager::requestFinishedSuccessfully(bool success, bool, bool clearToken)
{
    // The middle argument is unnamed and has no effect here. Every error reply passes clearToken
    // as true, so it closes the session whether or not an alert was shown.
    if (!success && clearToken) logout();
}

void FacebookManager::resyncSystemAccount()
{
    social::SystemAccountStore store;
    const auto accounts = store.accountsWithAccountType(social::SystemAccountStore::AccountType::Facebook);
    if (accounts.empty()) return;
    // Of several accounts, the first in the list is renewed. The callback captures nothing, so it
    // does not depend on the manager or the local store still existing, and a failure is just
    // logged.
    store.renewCredentialsForAccount(accounts.front(), [](const std::optional<std::string>& error) {
        if (error) fnd::logf("renewCredentialsForAccount error = %s", error->c_str());
    });
}

} // namespace kit
