#pragma once

#include <functional>
#include <memory>

#include "platform/clients/ads/AdReply.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

namespace ads {

// An ad's own full-screen content: its picture over the whole screen, the address it leads to
// and a close button. Closing dismisses it and then runs `onClosed`, once. When
// `onPictureTapped` is given, a tap on the picture runs it.
class AdScreenController : public ui::ViewController {
public:
    AdScreenController(AdContent content, std::function<void()> onClosed, std::function<void()> onPictureTapped = {});

    void loadView() override;
    void close();

    const AdContent& content() const { return content_; }
    const std::shared_ptr<ui::Button>& closeButton() { return view(), closeButton_; }

private:
    AdContent content_;
    std::function<void()> onClosed_;
    std::function<void()> onPictureTapped_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<ui::Label> address_;
    std::shared_ptr<ui::Button> closeButton_;
    bool closed_ = false;
};

// The controller that presents on behalf of a view: the nearest controller whose view holds
// it, else the key window's root controller; null when there is none.
std::shared_ptr<ui::ViewController> presentingControllerFor(const ui::View& view);

// Presents the screen over the window from `presenter` as a full-screen presentation, so the
// presenter sees viewWillDisappear and, when it closes, viewWillAppear. Answers false, doing
// nothing, while the presenter already presents something.
bool presentAdScreen(ui::ViewController& presenter, const std::shared_ptr<AdScreenController>& screen);

} // namespace ads
