/*
 * Shows the player's progress on the awards in a scrolling list, with totals above the numbers it
 * is built from. `registerBindings` supplies the outlets that `viewDidLoad` then uses without
 * checking. Rows are built before the content size and the totals are set, because both read
 * `viewArr_`, which ends up in id order. Awards that count other awards are built in a second
 * pass. The back button is added separately by `activateTouch`, and leaves through the screen
 * switcher.
 */
#include "screens/AwardsViewController.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "screens/AwardTable.h"
#include "screens/AwardView.h"
#include "screens/AwardViewHeight.h"
#include "screens/ScreenId.h"
#include "util/LocalizedFormat.h"
#include "util/Util.h"

namespace screens {

namespace {

// The values the awards measure, read once per list; the record's all 0 without a record.
struct MeasuredValues {
    std::int64_t gamesFinished = 0;
    std::int64_t totalMatches = 0;
    std::int64_t bestScore = 0;
    std::int64_t bestCombo = 0;
    std::int64_t lastPostTime = 0;

    // The switch has no default, so a compiler can warn when a new measure is left out.
    std::int64_t of(AwardMeasure measure) const
    {
        switch (measure) {
        case AwardMeasure::GamesFinished: return gamesFinished;
        case AwardMeasure::TotalMatches: return totalMatches;
        case AwardMeasure::BestScore: return bestScore;
        case AwardMeasure::BestCombo: return bestCombo;
        case AwardMeasure::LastPostTime: return lastPostTime;
        // This count depends on the rows already built, so it has no stored value; `addAwardViews`
        // takes it from `getTotalAwards` instead.
        case AwardMeasure::CompletedAwards: break;
        }
        return 0;
    }
};

// The description is picked by the same device test that `addAwardViews` uses for the threshold,
// which keeps text and goal in step.
std::shared_ptr<AwardView> makeRow(const AwardEntry& award, double fraction)
{
    return AwardView::create(award.id, std::string(award.title), std::string(award.descriptionFor(Util::isIPad())),
                             std::string(award.icon), fraction);
}

} // namespace

AwardsViewController::AwardsViewController(std::string layoutName, Collaborators collaborators)
    : ui::ViewController(std::move(layoutName)), shell_(std::move(collaborators))
{
}

// The destructor body runs before the members are destroyed, so the scroll view link is still held
// while the rows are detached.
AwardsViewController::~AwardsViewController() { removeAllAwardViews(); }

void AwardsViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("scrollView", scrollView_);
    binder.outlet("titleBar", titleBar_);
    binder.outlet("totalAwardsLabel", totalAwardsLabel_);
    binder.outlet("totalTimePlayedLabel", totalTimePlayedLabel_);
}

void AwardsViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    titleBar_->setTitle(fnd::localized("AwardsButtonTitle"));
    addAwardViews();

    // One phone layout serves both phone heights: the list reaches down to the screen's bottom.
    ui::Rect listFrame = scrollView_->frame();
    // A list starting at 64 on a screen 568 high becomes 504 high. The lower bound of 0 covers a
    // list that starts below the screen's bottom.
    listFrame.size.height = std::max(0.0f, static_cast<float>(Util::getFrameHeight()) - listFrame.minY());
    scrollView_->setFrame(listFrame);
    // This must match the rows' own placing by id: 36 rows of 60 points make 2160, and row 35
    // starts at 2100 and ends there.
    scrollView_->setContentSize({static_cast<float>(Util::getFrameWidth()),
                                 static_cast<float>(viewArr_.size()) * static_cast<float>(Util::getAwardViewHeight())});

    totalAwardsLabel_->setText(LocalizedFormat::format("TotalAwardsFormat", {getTotalAwards()}));
    const auto record = shell_.record.lock();
    totalTimePlayedLabel_->setText(getTimeFormatString(record ? record->playerRecord().totalPlayCount : 0));
}

void AwardsViewController::addAwardViews()
{
    MeasuredValues values;
    // The locked pointer lives through the whole block, keeping the source alive while `counts`
    // refers into it.
    if (const auto record = shell_.record.lock()) {
        const PlayerRecord& counts = record->playerRecord();
        values.gamesFinished = counts.totalPlayCount;
        values.totalMatches = counts.numMatched;
        values.bestScore = counts.bestScore;
        values.bestCombo = counts.maxCombo;
    }
    // Calling an empty `std::function` throws, so it is tested first.
    values.lastPostTime = shell_.lastPostTime ? shell_.lastPostTime() : 0;

    const bool tablet = Util::isIPad();
    const auto& table = awardTable();
    // The first pass leaves gaps in the ids: 0, 1, 2, 4 and so on, with 3 to be filled below.
    for (const AwardEntry& award : table) {
        if (award.measure == AwardMeasure::CompletedAwards) continue;
        auto row = makeRow(award, award.fraction(values.of(award.measure), tablet));
        scrollView_->addSubview(row);
        viewArr_.push_back(std::move(row));
    }
    // The award-count awards last, in id order, each counting the rows completed so far and
    // taking its own place in the list.
    for (const AwardEntry& award : table) {
        if (award.measure != AwardMeasure::CompletedAwards) continue;
        // The total is taken before this row is inserted, and earlier count awards are included.
        // With two other awards completed, award 3 reaches 2 of 2 and completes, so award 8 then
        // sees 3 of 5, or 60%.
        auto row = makeRow(award, award.fraction(getTotalAwards(), tablet));
        scrollView_->addSubview(row);
        // Every lower id is already present, so the id is the right index: award 3 goes between 2
        // and 4. The minimum keeps the iterator within the vector should rows be absent.
        const auto place = std::min(viewArr_.size(), static_cast<std::size_t>(award.id));
        viewArr_.insert(viewArr_.begin() + static_cast<std::ptrdiff_t>(place), std::move(row));
    }
}

int AwardsViewController::getTotalAwards() const
{
    return static_cast<int>(std::count_if(viewArr_.begin(), viewArr_.end(), [](const auto& row) { return row->completed(); }));
}

std::string AwardsViewController::getTimeFormatString(int games) const
{
    // Whole-number division drops the remainder, which becomes the minutes: 135 games give 2 hours
    // and 15 minutes.
    const int hours = games / 60;
    const int minutes = games - 60 * hours;
    return LocalizedFormat::format("TotalTimePlayedFormat", {hours, minutes});
}

void AwardsViewController::activateTouch()
{
    // The controller holds the title bar, which holds the button. A strong pointer in the handler
    // would close that circle and keep the screen alive.
    std::weak_ptr<AwardsViewController> weak = weakAs<AwardsViewController>();
    auto backBtn = std::make_shared<ui::BarButtonItem>(fnd::localized("PauseAlertMenuTitle"), ui::BarButtonItemStyle::Bordered,
                                                       [weak] {
                                                           if (const auto self = weak.lock()) self->backBtnClicked();
                                                       });
    if (Util::isOS7orHigher()) backBtn->setTintColor(ui::Color::white());
    titleBar_->setLeftBarButtonItem(std::move(backBtn), true);
}

void AwardsViewController::backBtnClicked()
{
    const auto sounds = shell_.sounds.lock();
    const auto switcher = shell_.switcher.lock();
    // Both links are checked before anything happens, so a click never sounds without the screen
    // changing.
    if (!sounds || !switcher) return;
    sounds->playButtonSound();
    switcher->toggleView(static_cast<std::int32_t>(ScreenId::Menu));
}

void AwardsViewController::removeAllAwardViews()
{
    // `viewArr_` still owns each row during the loop, so detaching one cannot destroy it early;
    // the vector is emptied only afterwards.
    for (const auto& row : viewArr_)
        if (row->superview()) row->removeFromSuperview();
    viewArr_.clear();
}

} // namespace screens
