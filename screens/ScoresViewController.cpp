/*
 * Shows the online top list in a web view and submits the player's best score. The score is read
 * afresh from the shared record for each use, never kept here. Submitting runs from button to
 * confirmation alert to connection; the connection's callbacks gather the reply, which ends in a
 * success or a failure alert, and closing the success alert reloads the list. Page loads and
 * submissions share one busy state, which hides the web view. Shell services are held weakly and
 * locked for each use.
 */
#include "screens/ScoresViewController.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/OnlineScores.h"
#include "screens/ScreenId.h"
#include "util/LocalizedFormat.h"
#include "util/Util.h"

namespace screens {

namespace {

constexpr int kButtonTitleMaxChars = 17;

std::shared_ptr<ui::AlertView> makeAlert(const std::string& title, const std::string& message,
                                         std::weak_ptr<ui::AlertViewDelegate> delegate, const std::string& cancel,
                                         std::vector<std::string> others = {})
{
    return std::make_shared<ui::AlertView>(title, message, std::move(delegate), cancel, std::move(others));
}

// An alert that holds its delegate for as long as the alert itself lives (while it shows and
// until its button's answer has run), so the answer reaches a screen the player has left.
class AlertHoldingItsDelegate final : public ui::AlertView {
public:
    // The base is built before held_, so it receives the delegate while the parameter still holds
    // it; the move into held_ comes after.
    AlertHoldingItsDelegate(const std::string& title, const std::string& message,
                            std::shared_ptr<ui::AlertViewDelegate> delegate, const std::string& cancel)
        : ui::AlertView(title, message, delegate, cancel, {}), held_(std::move(delegate))
    {
    }

private:
    std::shared_ptr<ui::AlertViewDelegate> held_;
};

} // namespace

ScoresViewController::ScoresViewController(std::string layoutName, Collaborators collaborators)
    : ui::ViewController(std::move(layoutName)), shell_(std::move(collaborators))
{
    fnd::log("ScoresViewController init");
}

ScoresViewController::~ScoresViewController()
{
    fnd::log("ScoresViewController dealloc");
    if (webView_) webView_->removeFromSuperview();
}

void ScoresViewController::registerBindings(ui::Binder& binder)
{
    binder.outlet("busyIndicator", busyIndicator_);
    binder.outlet("busyLabel", busyLabel_);
    binder.outlet("bestScoreTitle", bestScoreTitle_);
    binder.outlet("bestScoreLabel", bestScoreLabel_);
    binder.outlet("submitBtn", submitBtn_);
    binder.outlet("backBtn", backBtn_);
    binder.action("submitBtnClicked", [this] { submitBtnClicked(); });
    binder.action("backBtnClicked", [this] { backBtnClicked(); });
}

void ScoresViewController::viewDidLoad()
{
    fnd::log("ScoresViewController viewDidLoad");
    ui::ViewController::viewDidLoad();
    // Set before the first request below, because webViewDidFinishLoad uses it to tell the first
    // finished load from later ones.
    justLoaded_ = true;

    Util::setButtonTitleAndAdjustFontSize(*submitBtn_, fnd::localized("SubmitAlertTitle"), kButtonTitleMaxChars);
    Util::setButtonTitleAndAdjustFontSize(*backBtn_, fnd::localized("PauseAlertMenuTitle"), kButtonTitleMaxChars);
    busyLabel_->setText(fnd::localized("RetrieveOnlineScores"));
    bestScoreTitle_->setText(fnd::localized("BestScoreTitle"));
    bestScoreLabel_->setText(std::to_string(currentBestScore()));

    // Whole points, with divisions that drop the remainder.
    const int width = Util::getFrameWidth();
    const int height = Util::getFrameHeight();
    webView_ = ui::View::make<ui::WebView>();
    if (Util::getDeviceKind() == Util::DeviceKind::Tablet) {
        // Laid out as a phone's page and shown at twice its size.
        webView_->setFrame(ui::Rect(static_cast<float>((width - 60) / 4 + 30), static_cast<float>((height - 320) / 4 + 40),
                                    static_cast<float>((width - 60) / 2), static_cast<float>((height - 320) / 2)));
        webView_->setTransform(ui::Transform::makeScale(2, 2));
        busyIndicator_->setTransform(ui::Transform::makeScale(2, 2));
    } else {
        // A 320 by 480 frame gives a page of 290 by 330, with 140 points left below it for the
        // labels and buttons.
        webView_->setFrame(ui::Rect(15, 10, static_cast<float>(width - 30), static_cast<float>(height - 150)));
    }
    webView_->setBackgroundColor(ui::Color::clear());
    webView_->setOpaque(false);
    webView_->setDelegate(weakAs<ui::WebViewDelegate>());
    view()->addSubview(webView_);

    // Comes last, when the delegate is set and the view is in place, so the callbacks of this load
    // find everything they touch.
    showOnlineScores();
}

void ScoresViewController::activateTouch()
{
    fnd::log("ScoresViewController activateTouch");
    submitBtn_->setEnabled(true);
    backBtn_->setEnabled(true);
}

void ScoresViewController::showOnlineScores()
{
    // The address carries the current best score, so a reload after a submission asks with the
    // score as it is then.
    if (webView_) webView_->loadRequest({OnlineScores::topListAddress(currentBestScore())});
}

void ScoresViewController::submitBtnClicked()
{
    if (const auto sounds = shell_.sounds.lock()) sounds->playButtonSound();
    const std::int32_t best = currentBestScore();
    // Also taken when the record's owner is gone, as the score then reads as 0. The alert has no
    // delegate, so dismissing it does nothing more.
    if (best <= 0) {
        makeAlert("", fnd::localized("SubmitZeroScoreMsg"), {}, fnd::localized("DismissAlert"))->show();
        return;
    }
    // The button that submits stands in the cancel place and so comes first, which is why
    // clickedButtonAtIndex takes index 0 as consent. The delegate is passed weakly: an open
    // confirmation does not keep this screen alive.
    const auto confirmation = makeAlert(fnd::localized("SubmitAlertTitle"),
                                        LocalizedFormat::format("SubmitAlertMessageFormat", {best}),
                                        weakAs<ui::AlertViewDelegate>(), fnd::localized("SubmitOK"),
                                        {fnd::localized("SubmitCancel")});
    confirmation->setTag(kConfirmationAlertTag);
    confirmation->show();
}

void ScoresViewController::backBtnClicked()
{
    const auto sounds = shell_.sounds.lock();
    const auto switcher = shell_.switcher.lock();
    // Both are needed before anything happens; with either gone, the press gives neither sound nor
    // switch.
    if (!sounds || !switcher) return;
    sounds->playButtonSound();
    switcher->toggleView(static_cast<std::int32_t>(ScreenId::Menu));
}

// The tag tells which alert is answering. Only the confirmation looks at the button index; any
// answer to the success alert reloads the list.
void ScoresViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kConfirmationAlertTag) {
        if (buttonIndex == 0) submitScoreToServer();
    } else if (alert.tag() == kSuccessAlertTag) {
        showOnlineScores();
    }
}

void ScoresViewController::submitScoreToServer()
{
    // Read again instead of being carried over from the confirmation, so what is sent is the score
    // at the moment of consent.
    const std::int32_t best = currentBestScore();
    if (best <= 0) return;
    busyLabel_->setText(fnd::localized("SubmittingScore"));
    // Shown before the address is known; the early exit below clears it through
    // showFailureAlertView.
    showBusySignal();

    const auto address = OnlineScores::submissionAddress(best);
    if (!address) {
        // No identifier for the device, or none that can be sent: nothing goes out.
        fnd::log("The score is not submitted: this device gives no identifier to send");
        showFailureAlertView();
        return;
    }
    auto connection = fnd::URLConnection::start({*address, OnlineScores::kSubmitTimeLimit},
                                                sharedAs<fnd::URLConnectionDelegate>());
    // Each submission has its own entry with an empty body, so replies of several at once do not
    // mix.
    submissions_.push_back({std::move(connection), {}});
}

// Matches by the connection's identity, not by its address. The pointer leads into the vector, so
// use it at once and never across an insertion or removal.
ScoresViewController::Submission* ScoresViewController::submissionOf(const fnd::URLConnection& connection)
{
    const auto found = std::find_if(submissions_.begin(), submissions_.end(),
                                    [&](const Submission& s) { return s.connection.get() == &connection; });
    return found == submissions_.end() ? nullptr : &*found;
}

std::optional<std::string> ScoresViewController::endSubmission(const fnd::URLConnection& connection)
{
    const auto found = std::find_if(submissions_.begin(), submissions_.end(),
                                    [&](const Submission& s) { return s.connection.get() == &connection; });
    if (found == submissions_.end()) return std::nullopt;
    // The body is moved out before the erase destroys its entry. Erasing also drops this screen's
    // hold on the connection, so callers do not touch the connection afterwards. An empty reply is
    // still a value; no value means the connection was not listed.
    std::string reply = std::move(found->data);
    submissions_.erase(found);
    return reply;
}

// The most recently started submission still under way, or null when there is none. When that one
// ends, an earlier one still running takes its place.
std::shared_ptr<fnd::URLConnection> ScoresViewController::connection() const
{
    return submissions_.empty() ? nullptr : submissions_.back().connection;
}

void ScoresViewController::connectionDidReceiveResponse(fnd::URLConnection& connection, const fnd::URLResponse&)
{
    // Only the last response's body counts.
    if (auto* submission = submissionOf(connection)) submission->data.clear();
}

void ScoresViewController::connectionDidReceiveData(fnd::URLConnection& connection, const std::string& data)
{
    // A body may come in several parts, so each is appended and judged only when loading finishes.
    // Data for a connection no longer listed is dropped.
    if (auto* submission = submissionOf(connection)) submission->data += data;
}

void ScoresViewController::connectionDidFailWithError(fnd::URLConnection& connection, const fnd::URLError&)
{
    endSubmission(connection);
    showFailureAlertView();
}

void ScoresViewController::connectionDidFinishLoading(fnd::URLConnection& connection)
{
    const auto reply = endSubmission(connection);
    // Success needs both a listed connection and a reply that OnlineScores accepts; a finished
    // transfer alone is not enough.
    if (reply && OnlineScores::isAcceptingReply(*reply)) showSuccessAlertView();
    else showFailureAlertView();
}

void ScoresViewController::webViewDidStartLoad(ui::WebView&)
{
    // Set at each start because submitScoreToServer puts its own text in the same label.
    busyLabel_->setText(fnd::localized("RetrieveOnlineScores"));
    showBusySignal();
}

void ScoresViewController::webViewDidFinishLoad(ui::WebView&)
{
    if (justLoaded_) {
        // The first arrival's page is asked for twice; the busy state lasts through both.
        justLoaded_ = false;
        showOnlineScores();
    } else {
        hideBusySignal();
    }
}

void ScoresViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::URLError&) { showFailureAlertView(); }

// A plain switch, not a count: one hideBusySignal ends the busy state however often this was
// called. It needs the web view, so it must not run before viewDidLoad has made it.
void ScoresViewController::showBusySignal()
{
    webView_->setHidden(true);
    busyIndicator_->startAnimating();
    busyLabel_->setHidden(false);
}

void ScoresViewController::hideBusySignal()
{
    webView_->setHidden(false);
    busyIndicator_->stopAnimating();
    busyLabel_->setHidden(true);
}

// Shared by failed page loads and failed submissions. It ends the busy state first, so the page is
// visible again behind the alert.
void ScoresViewController::showFailureAlertView()
{
    hideBusySignal();
    makeAlert(fnd::localized("NetworkFailureTitle"), fnd::localized("NetworkFailureMsg"), {},
              fnd::localized("DismissAlert"))
        ->show();
}

void ScoresViewController::showSuccessAlertView()
{
    hideBusySignal();
    // The success alert keeps the screen: its button reloads the list even after the player left.
    const auto success = std::make_shared<AlertHoldingItsDelegate>("", fnd::localized("SubmitScoreSuccessMsg"),
                                                                   sharedAs<ui::AlertViewDelegate>(), fnd::localized("OKAlert"));
    // Routes the button's answer to the reload in clickedButtonAtIndex; without the tag it would
    // be ignored.
    success->setTag(kSuccessAlertTag);
    success->show();
}

// Falls back to 0 when the record's owner no longer exists, which both submitting steps treat as
// nothing to send.
std::int32_t ScoresViewController::currentBestScore() const
{
    const auto record = shell_.record.lock();
    return record ? record->playerRecord().bestScore : 0;
}

} // namespace screens
