/*
 * Shows a rotating list of pictures under a clear button of the same frame, and opens the store
 * page of the row on show when tapped. The factory fills the list from kTable first, then makes
 * the picture view, the button and last the repeating timer. From then on adsIdx_ ties the two
 * inputs together: the timer moves it and changes the picture, and a tap reads it to pick the
 * store id. With an empty list both do nothing.
 */
#include "kit/ads/MyAdsView.h"

#include <array>

#include "platform/foundation/Settings.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "util/Util.h"

namespace kit {

namespace {

// The maker's products, grouped by exclude key (a product and its other editions share one);
// this game's group is the last.
constexpr std::array<MyAdsView::TableRow, 17> kTable{{
    {"glimble", "glimble_ad.png", "store.id.glimble"},
    {"glimble", "glimblelite_ad.png", "store.id.glimblelite"},
    {"orbisk", "orbisk_ad.png", "store.id.orbisk"},
    {"orbisk", "orbiskhd_ad.png", "store.id.orbiskhd"},
    {"orbisk", "orbisklite_ad.png", "store.id.orbisklite"},
    {"pondra", "pondra_ad.png", "store.id.pondra"},
    {"zestmo", "zestmo_ad.png", "store.id.zestmo"},
    {"zestmo", "zestmolite_ad.png", "store.id.zestmolite"},
    {"crumbo", "crumbo_ad.png", "store.id.crumbo"},
    {"crumbo", "crumbohd_ad.png", "store.id.crumbohd"},
    {"lumiq", "lumiq_ad.png", "store.id.lumiq"},
    {"trivoo", "trivoo_ad.png", "store.id.trivoo"},
    {"trivoo", "trivoolite_ad.png", "store.id.trivoolite"},
    {"blipzo", "blipzo_ad.png", "store.id.blipzo"},
    {"blipzo", "blipzohd_ad.png", "store.id.blipzohd"},
    {"tavrel", "tavro_ad.png", "store.id.full"},
    {"tavrel", "tavrolite_ad.png", "store.id.lite"},
}};

} // namespace

std::span<const MyAdsView::TableRow> MyAdsView::table() { return kTable; }

MyAdsView::MyAdsView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<MyAdsView> MyAdsView::create(const ui::Rect& frame, const std::optional<std::string>& exclude)
{
    auto view = ui::View::make<MyAdsView>(frame);
    view->adsIdx_ = 0;
    view->initAllAds(exclude);

    view->adsImage_ = ui::View::make<ui::ImageView>(frame);
    view->adsImage_->setContentMode(ui::ContentMode::ScaleToFill);
    view->adsImage_->setBackgroundColor(ui::Color::clear());
    if (!view->adsArray_.empty()) view->showRow(0);

    view->adsButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    view->adsButton_->setFrame(frame);
    view->adsButton_->setBackgroundColor(ui::Color::clear());
    view->adsButton_->setShowsTouchWhenHighlighted(false);
    view->adsButton_->setName("MyAdsButton");
    // The view owns the button, so a strong pointer in the button's action would make the view
    // keep itself alive.
    std::weak_ptr<MyAdsView> weak = view;
    view->adsButton_->addAction([weak] {
        if (auto self = weak.lock()) self->adsButtonClicked();
    });
    view->adsButton_->setEnabled(true);

    // The button is added after the picture so that it lies on top and gets the taps.
    view->addSubview(view->adsImage_);
    view->addSubview(view->adsButton_);

    // The timer holds the banner weakly, so the banner's owner decides its life; the teardown
    // stops the timer.
    view->myadsTimer_ = fnd::Timer::scheduledTimer(kRotationInterval, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->rotateAds();
    });
    return view;
}

MyAdsView::~MyAdsView()
{
    if (auto timer = std::exchange(myadsTimer_, nullptr)) timer->invalidate();
    releaseAllAds();
    adsImage_.reset();
    adsButton_.reset();
}

void MyAdsView::initAllAds(const std::optional<std::string>& exclude)
{
    adsArray_.clear();
    adsArray_.reserve(10);
    const auto& settings = fnd::Settings::shared();
    for (const auto& row : kTable) {
        // A key drops its whole group: "tavrel" takes out the last two rows and leaves 15 of the
        // 17, while a key that matches no row leaves them all.
        if (exclude && *exclude == row.excludeKey) continue;
        // The size is read before the row is added, so the kept rows are numbered from 0 without
        // gaps. The store id is looked up here and kept; a setting changed later shows only after
        // the list is rebuilt.
        adsArray_.emplace_back(static_cast<int>(adsArray_.size()), row.imgName, settings.string(row.storeIdSetting));
    }
    // The shown position stays one of the list's.
    if (adsIdx_ >= static_cast<int>(adsArray_.size())) adsIdx_ = 0;
}

void MyAdsView::rotateAds()
{
    if (adsArray_.empty()) return;
    // Wraps at the end: with 15 rows, 14 is followed by 0. The empty test above also keeps the
    // modulo from dividing by zero.
    adsIdx_ = (adsIdx_ + 1) % static_cast<int>(adsArray_.size());
    showRow(static_cast<std::size_t>(adsIdx_));
}

void MyAdsView::adsButtonClicked()
{
    if (adsArray_.empty()) return;
    const MyAds& row = adsArray_[static_cast<std::size_t>(adsIdx_)];
    ui::Application::shared().openURL(Util::getAppStoreLink(row.appId()));
}

void MyAdsView::releaseAllAds() { adsArray_.clear(); }

// The position must lie inside the list, since the access is unchecked; the callers test for an
// empty list first.
void MyAdsView::showRow(std::size_t position)
{
    if (adsImage_) adsImage_->setImage(Util::getImage(adsArray_[position].imgName()));
}

} // namespace kit
