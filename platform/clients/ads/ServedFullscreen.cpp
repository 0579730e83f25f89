/*
 * Holds at most one ad between the load that fetches it and the present that shows it, so a caller
 * loads again after each successful presentation.
 */
#include "platform/clients/ads/ServedFullscreen.h"

namespace ads {

void ServedFullscreen::load(std::string url, std::function<void(const AdResult&)> done)
{
    ad_.reset();
    // The call lives in this object; its answer comes back only while both live.
    call_ = AdServerCall::start(std::move(url), [this, done = std::move(done)](const AdResult& result) {
        // Emptying call_ before done runs makes isLoading() false inside done, which may then
        // start another load.
        auto finished = std::move(call_);
        if (const auto* ad = std::get_if<AdContent>(&result)) ad_ = *ad;
        if (done) done(result);
    });
}

bool ServedFullscreen::present(ui::ViewController& presenter, std::function<void()> onClosed,
                               std::function<void()> onPictureTapped)
{
    if (!ad_ || presenter.presentedViewController()) return false;
    auto screen = std::make_shared<AdScreenController>(*ad_, std::move(onClosed), std::move(onPictureTapped));
    if (!presentAdScreen(presenter, screen)) return false;
    // A presentation that was refused returns earlier and keeps the ad.
    ad_.reset();
    return true;
}

} // namespace ads
