#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clients/social/LoginDialog.h"
#include "platform/clients/social/Session.h"
#include "platform/ui/Button.h"

namespace social {

// The social network's login button. Made, it opens the active session from a stored login
// (without any login page). A tap while the session is closed sends the player to the login
// page with the button's publish permissions and audience; a tap while it is open logs out
// (the session closes and forgets its stored login). Its title says which tap comes next.
class LoginView : public ui::Button, public SessionObserver {
public:
    // The size it is made with.
    static constexpr ui::Size kSize{218, 46};

    static std::shared_ptr<LoginView> create(std::vector<std::string> publishPermissions, DefaultAudience audience);
    LoginView(std::vector<std::string> publishPermissions, DefaultAudience audience);

    std::string className() const override { return "SocialLoginView"; }

    const std::vector<std::string>& publishPermissions() const { return publishPermissions_; }
    DefaultAudience defaultAudience() const { return audience_; }

    void sessionStateChanged(Session& session) override;
    void describeForDriver(nlohmann::json& out) const override;

private:
    void clicked();
    void showState(const Session& session);

    std::vector<std::string> publishPermissions_;
    DefaultAudience audience_;
};

} // namespace social
