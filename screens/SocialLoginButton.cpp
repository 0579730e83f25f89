#include "screens/SocialLoginButton.h"

#include "platform/clients/social/LoginView.h"

namespace screens {

std::shared_ptr<social::LoginView> insertSocialLoginButton(ui::View& menuView, const std::shared_ptr<ui::View>& placeholder,
                                                           const std::vector<std::string>& publishPermissions)
{
    auto button = social::LoginView::create(publishPermissions, social::DefaultAudience::Everyone);
    const ui::Size own = button->frame().size;
    const ui::Rect place = placeholder->frame();
    button->setTransform(ui::Transform::makeScale(place.size.width / own.width, place.size.height / own.height));
    button->setFrame(place);
    menuView.insertSubviewAbove(button, placeholder);
    return button;
}

} // namespace screens
