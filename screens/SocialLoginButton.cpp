/*
 * Builds the login button, dresses it and fits it over the placeholder, which stays in the menu
 * beneath it.
 */
#include "screens/SocialLoginButton.h"

#include "platform/clients/social/LoginView.h"
#include "util/Util.h"

namespace screens {

namespace {
constexpr const char* kLoginButtonPicture = "social_login_button.png";
} // namespace

std::shared_ptr<social::LoginView> insertSocialLoginButton(ui::View& menuView, const std::shared_ptr<ui::View>& placeholder,
                                                           const std::vector<std::string>& publishPermissions)
{
    auto button = social::LoginView::create(publishPermissions, social::DefaultAudience::Everyone);
    // Without the picture the button keeps its own look, background colour included.
    if (auto picture = Util::getImage(kLoginButtonPicture)) {
        button->setBackgroundImage(std::move(picture), ui::ControlState::Normal);
        button->setBackgroundColor(ui::Color::clear());
    }
    // Read before the transform, which would change the frame. A button of 200 by 50 over a
    // placeholder of 100 by 40 is scaled by 0.5 and 0.8.
    const ui::Size own = button->frame().size;
    const ui::Rect place = placeholder->frame();
    button->setTransform(ui::Transform::makeScale(place.size.width / own.width, place.size.height / own.height));
    button->setFrame(place);
    menuView.insertSubviewAbove(button, placeholder);
    return button;
}

} // namespace screens
