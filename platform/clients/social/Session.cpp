/*
 * Holds the player's login and tells observers when it changes. A token comes from the store or
 * from a login URL, and both ways end in `setToken`, as does closing. `openWithLogin` just starts
 * the browser's part; `handleOpenURL` finishes it later.
 */
#include "platform/clients/social/Session.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace social {

namespace {
std::shared_ptr<Session>& activeSlot()
{
    static std::shared_ptr<Session> session;
    return session;
}
} // namespace

// The reference is to the slot itself, so `resetActiveSession` empties what it refers to. Copy the
// pointer to keep a session across a reset.
const std::shared_ptr<Session>& Session::activeSession()
{
    auto& session = activeSlot();
    if (!session) session = std::make_shared<Session>(fnd::Bundle::main().infoString("FacebookAppID"));
    return session;
}

void Session::resetActiveSession() { activeSlot().reset(); }

Session::Session(std::string appID) : appID_(std::move(appID)) {}

bool Session::openWithoutLoginUI()
{
    if (isOpen()) return true;
    auto stored = loadStoredToken();
    if (!stored) return false;
    if (stored->isExpired(fnd::timeIntervalSinceReferenceDate())) {
        fnd::log("The stored login to the social network has expired; it is forgotten");
        // Forgotten here so that the next run does not load it again.
        clearStoredToken();
        return false;
    }
    setToken(std::move(stored));
    return true;
}

bool Session::openWithLogin(const std::vector<std::string>& permissions, DefaultAudience audience)
{
    return login::start(appID_, permissions, audience);
}

void Session::close()
{
    // Closing a closed session tells nobody.
    if (isOpen()) setToken(std::nullopt);
}

void Session::closeAndClearTokenInformation()
{
    // The store is cleared first, so an observer told by `close` cannot reopen from the old login.
    // It is cleared even if the session is closed.
    clearStoredToken();
    close();
}

bool Session::handleOpenURL(const std::string& url, const std::optional<std::string>&)
{
    // True means that the URL was a login return, also when the login was refused.
    auto answer = login::read(url, appID_, fnd::timeIntervalSinceReferenceDate());
    switch (answer.kind) {
    case login::Return::Kind::NotALogin: return false;
    case login::Return::Kind::Refused:
        fnd::logf("The login to the social network did not succeed: %s", answer.error.c_str());
        return true;
    case login::Return::Kind::Granted:
        // Stored before the token is moved away below. A failed store still opens the session for
        // this run.
        if (!storeToken(answer.token)) fnd::log("The login to the social network is not kept for the next run");
        setToken(std::move(answer.token));
        return true;
    }
    return false;
}

void Session::addObserver(std::weak_ptr<SessionObserver> observer) { observers_.push_back(std::move(observer)); }

void Session::setToken(std::optional<AccessToken> token)
{
    // Set before the observers are told, so `isOpen` already gives them the new state.
    token_ = std::move(token);
    // Observers that went away are dropped; those told may add or drop others meanwhile.
    std::erase_if(observers_, [](const auto& observer) { return observer.expired(); });
    // The loop walks a copy, since a changed vector would invalidate its iterators. Locking keeps
    // each observer alive during its call.
    const auto observers = observers_;
    for (const auto& weak : observers) {
        if (auto observer = weak.lock()) observer->sessionStateChanged(*this);
    }
}

} // namespace social
