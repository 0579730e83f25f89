/*
 * Builds and closes the full-screen page that shows an ad's picture, its address and a close
 * button, and finds a controller to present it over. A caller with only a view gets the presenter
 * from presentingControllerFor and hands it to presentAdScreen. The view is built from the ad's
 * content in loadView, and closing runs the closed callback once, after the screen is gone.
 */
#include "platform/clients/ads/AdScreen.h"

#include <utility>

#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ads {

namespace {

constexpr float kCloseSize = 44;
constexpr float kAddressHeight = 40;

} // namespace

AdScreenController::AdScreenController(AdContent content, std::function<void()> onClosed,
                                       std::function<void()> onPictureTapped)
    : content_(std::move(content)), onClosed_(std::move(onClosed)), onPictureTapped_(std::move(onPictureTapped))
{
}

// Lays the page out from the screen's size, or 320 x 480 without one. In that case the picture
// takes the top 440 points, the address the 40 below it, and the close button starts at x = 320 -
// 44 - 4 = 272.
void AdScreenController::loadView()
{
    const auto* screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen ? screen->bounds() : ui::Rect{0, 0, 320, 480};
    const float width = bounds.size.width, height = bounds.size.height;

    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ui::Color::black());
    root->setName("AdScreen");
    setView(root);

    picture_ = ui::View::make<ui::ImageView>(ui::Rect{0, 0, width, height - kAddressHeight});
    picture_->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture_->setImage(media::Image::named(content_.image));
    root->addSubview(picture_);

    // The buttons reach this controller weakly: its view may outlive it in a window.
    const std::weak_ptr<AdScreenController> weak = sharedAs<AdScreenController>();
    // The tap area exists only when there is something to call, and lies exactly over the picture.
    if (onPictureTapped_) {
        auto tapArea = ui::View::make<ui::Button>(picture_->frame());
        tapArea->setName("AdScreenPicture");
        tapArea->addAction([weak] {
            auto self = weak.lock();
            if (self && self->onPictureTapped_) self->onPictureTapped_();
        });
        root->addSubview(tapArea);
    }

    address_ = ui::View::make<ui::Label>(ui::Rect{8, height - kAddressHeight, width - 16, kAddressHeight});
    address_->setText(content_.clickURL);
    address_->setTextColor(ui::Color::white());
    address_->setFont(ui::Font::systemFont(13));
    address_->setTextAlignment(ui::TextAlignment::Center);
    address_->setName("AdScreenAddress");
    root->addSubview(address_);

    // Added last, so it lies above the tap area, which covers the same corner.
    closeButton_ = ui::View::make<ui::Button>(ui::Rect{width - kCloseSize - 4, 4, kCloseSize, kCloseSize});
    closeButton_->setTitle("Close", ui::ControlState::Normal);
    closeButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    closeButton_->setBackgroundColor(ui::Color{0, 0, 0, 0.6f});
    closeButton_->setName("AdScreenClose");
    closeButton_->addAction([weak] {
        if (auto self = weak.lock()) self->close();
    });
    root->addSubview(closeButton_);
}

void AdScreenController::close()
{
    if (closed_) return;
    // Set before anything else happens, so a second tap, or a call to close made during the
    // dismissal, returns at once.
    closed_ = true;
    // The presenter lets go of this controller while it dismisses it; it stays alive to the end.
    auto keep = sharedAs<AdScreenController>();
    dismissViewController();
    // Without a presenter (it has gone meanwhile) the screen takes itself away.
    if (isViewLoaded() && view()->superview()) view()->removeFromSuperview();
    // The callback is moved out before it runs, which also lets go of whatever it captured once it
    // returns.
    if (auto closed = std::exchange(onClosed_, nullptr)) closed();
}

// The search starts at the superview, so a controller of the view itself is not considered; the
// nearest one above wins. A view outside any controller's tree falls back to the key window's
// root, and without a key window the answer is null.
std::shared_ptr<ui::ViewController> presentingControllerFor(const ui::View& view)
{
    for (auto current = view.superview(); current; current = current->superview()) {
        if (auto controller = current->viewController()) return controller;
    }
    if (auto window = ui::Window::keyWindow()) return window->rootViewController();
    return nullptr;
}

// Declines while the presenter already shows something. Success is read back from the presenter:
// true only if it now holds this very screen.
bool presentAdScreen(ui::ViewController& presenter, const std::shared_ptr<AdScreenController>& screen)
{
    if (presenter.presentedViewController()) return false;
    presenter.presentViewController(screen);
    return presenter.presentedViewController() == screen;
}

} // namespace ads
