#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/clients/ads/AdScreen.h"
#include "platform/clients/ads/AdServerCall.h"

namespace ads {

// What the full-screen clients share: one ad asked of the server, held until it is
// presented over the window, which uses it up.
class ServedFullscreen {
public:
    // Asks the server (dropping a request under way and the ad held); `done` hears the answer.
    void load(std::string url, std::function<void(const AdResult&)> done);
    bool isLoading() const { return call_ != nullptr; }
    bool isReady() const { return ad_.has_value(); }

    // Presents the ad held from `presenter`; `onClosed` runs when its screen closes. Answers
    // false, doing nothing, without an ad or while the presenter presents something else.
    bool present(ui::ViewController& presenter, std::function<void()> onClosed, std::function<void()> onPictureTapped = {});

private:
    std::unique_ptr<AdServerCall> call_;
    std::optional<AdContent> ad_;
};

} // namespace ads
