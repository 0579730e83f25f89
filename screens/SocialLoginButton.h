#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
}
namespace social {
class LoginView;
}

namespace screens {

// Puts the social network's login button over its placeholder in the menu: made with the
// publish permissions and the audience "everyone", scaled from its own size to the
// placeholder's, given the placeholder's frame and inserted directly above it. It wears the
// menu's glossy button picture in the network's colour. The menu reads
// nothing from it afterwards.
std::shared_ptr<social::LoginView> insertSocialLoginButton(ui::View& menuView, const std::shared_ptr<ui::View>& placeholder,
                                                           const std::vector<std::string>& publishPermissions);

} // namespace screens
