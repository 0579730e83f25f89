/*
 * A button that logs in or out of the active session and whose title follows the session's state.
 * `create` registers it as an observer, so changes made elsewhere reach the title through
 * `sessionStateChanged`. A tap acts on the session that is active at that moment.
 */
#include "platform/clients/social/LoginView.h"

#include <nlohmann/json.hpp>

namespace social {

namespace {
constexpr const char* kLogInTitle = "Log In";
constexpr const char* kLogOutTitle = "Log Out";
constexpr ui::Color kNetworkBlue{0.23f, 0.35f, 0.6f, 1};
} // namespace

std::shared_ptr<LoginView> LoginView::create(std::vector<std::string> publishPermissions, DefaultAudience audience)
{
    auto view = std::make_shared<LoginView>(std::move(publishPermissions), audience);
    const auto& session = Session::activeSession();
    // Registering needs the finished shared pointer, so it cannot happen in the constructor. It
    // precedes the opening so that the view hears of it; `showState` then covers a session that
    // did not change.
    session->addObserver(view);
    session->openWithoutLoginUI();
    view->showState(*session);
    return view;
}

LoginView::LoginView(std::vector<std::string> publishPermissions, DefaultAudience audience)
    : ui::Button(ui::Rect{{0, 0}, kSize}), publishPermissions_(std::move(publishPermissions)), audience_(audience)
{
    setBackgroundColor(kNetworkBlue);
    setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    setShowsTouchWhenHighlighted(true);
    addAction([this] { clicked(); });
}

void LoginView::sessionStateChanged(Session& session) { showState(session); }

void LoginView::showState(const Session& session)
{
    setTitle(session.isOpen() ? kLogOutTitle : kLogInTitle, ui::ControlState::Normal);
}

void LoginView::clicked()
{
    // This copy keeps the session alive while its observers are told.
    const auto session = Session::activeSession();
    if (session->isOpen())
        session->closeAndClearTokenInformation();
    else
        session->openWithLogin(publishPermissions_, audience_);
    // A login has merely opened the browser by now, so the title still reads "Log In" until the
    // return is handled.
    showState(*session);
}

void LoginView::describeForDriver(nlohmann::json& out) const
{
    ui::Button::describeForDriver(out);
    out["publishPermissions"] = publishPermissions_;
    out["defaultAudience"] = audienceName(audience_);
}

} // namespace social
