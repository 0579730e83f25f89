#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/ads/MyAds.h"
#include "platform/ui/View.h"

namespace fnd {
class Timer;
}
namespace ui {
class Button;
class ImageView;
} // namespace ui

namespace kit {

// The maker's own cross-promotion banner: the picture of one product at a time, the next one
// every 8 s, and a tap opens the shown product's store page. Its rows come from the built-in
// table, without those of the exclude key (the application's own).
class MyAdsView : public ui::View {
public:
    // One row of the built-in table; the store id is the value of a setting.
    struct TableRow {
        const char* excludeKey;
        const char* imgName;
        const char* storeIdSetting;
    };
    static std::span<const TableRow> table();
    static constexpr double kRotationInterval = 8.0;

    // The banner with the rows that the exclude key leaves (none left out without a key).
    static std::shared_ptr<MyAdsView> create(const ui::Rect& frame, const std::optional<std::string>& exclude);
    explicit MyAdsView(const ui::Rect& frame);
    ~MyAdsView() override;

    std::string className() const override { return "MyAdsView"; }

    void initAllAds(const std::optional<std::string>& exclude);
    void rotateAds();
    void adsButtonClicked();
    void releaseAllAds();

    int adsIdx() const { return adsIdx_; }
    const std::shared_ptr<ui::ImageView>& adsImage() const { return adsImage_; }
    const std::vector<MyAds>& adsArray() const { return adsArray_; }
    const std::shared_ptr<ui::Button>& adsButton() const { return adsButton_; }
    const std::shared_ptr<fnd::Timer>& myadsTimer() const { return myadsTimer_; }

private:
    void showRow(std::size_t position);

    int adsIdx_ = 0;
    std::shared_ptr<ui::ImageView> adsImage_;
    std::vector<MyAds> adsArray_;
    std::shared_ptr<ui::Button> adsButton_;
    std::shared_ptr<fnd::Timer> myadsTimer_;
};

} // namespace kit
