#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/IVCCallback.h"
#include "game/ShellServices.h"
#include "platform/foundation/URLConnection.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "screens/PlayerRecordSource.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
} // namespace ui

namespace screens {

// The online scores screen: the player's best score, the maker's top list as a web page inside
// the screen, and the submission of the best score to the maker's scores service after a
// confirmation. Its back button returns to the menu. A submission runs to its end even when
// the player leaves the screen (the connection keeps the screen alive until then); its result
// alert then comes up over whatever is shown.
class ScoresViewController : public ui::ViewController,
                             public game::IVCCallback,
                             public ui::WebViewDelegate,
                             public ui::AlertViewDelegate,
                             public fnd::URLConnectionDelegate {
public:
    static constexpr int kConfirmationAlertTag = 111;
    static constexpr int kSuccessAlertTag = 222;

    // What the screen uses of the shell, given by the screen factory. The links are weak: the
    // menu owns its screens and outlives them. Without the record the best score is 0.
    struct Collaborators {
        std::weak_ptr<PlayerRecordSource> record;
        std::weak_ptr<game::SoundBoard> sounds;
        std::weak_ptr<game::ScreenSwitching> switcher;
    };

    // The screen of that layout file; its view loads on first access.
    ScoresViewController(std::string layoutName, Collaborators collaborators);
    ~ScoresViewController() override;

    void registerBindings(ui::Binder& binder) override;
    // Titles and texts, the web view over the layout's views, then the top list.
    void viewDidLoad() override;
    // Enables the submit and back buttons.
    void activateTouch() override;
    // Loads the top list for the best score of the moment into the web view.
    void showOnlineScores();
    // Clicks (while the sounds are there), then asks to confirm the best score, or says that a
    // score of 0 is not sent.
    void submitBtnClicked();
    // Clicks and curls back to the menu; does nothing while the sounds or the switcher is gone.
    void backBtnClicked();
    // The confirmation's "SubmitOK" sends the score; the success alert reloads the list.
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    // Sends the best score (nothing for a score of 0 or less).
    void submitScoreToServer();

    void connectionDidReceiveResponse(fnd::URLConnection& connection, const fnd::URLResponse& response) override;
    void connectionDidReceiveData(fnd::URLConnection& connection, const std::string& data) override;
    void connectionDidFailWithError(fnd::URLConnection& connection, const fnd::URLError& error) override;
    void connectionDidFinishLoading(fnd::URLConnection& connection) override;

    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::URLError& error) override;

    // The page hidden behind the spinning indicator and the busy text, or the other way round.
    void showBusySignal();
    void hideBusySignal();
    void showFailureAlertView();
    void showSuccessAlertView();

    const std::shared_ptr<ui::ActivityIndicatorView>& busyIndicator() const { return busyIndicator_; }
    const std::shared_ptr<ui::Label>& busyLabel() const { return busyLabel_; }
    const std::shared_ptr<ui::Label>& bestScoreTitle() const { return bestScoreTitle_; }
    const std::shared_ptr<ui::Label>& bestScoreLabel() const { return bestScoreLabel_; }
    const std::shared_ptr<ui::Button>& submitBtn() const { return submitBtn_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    // The latest submission while it runs; null when none runs.
    std::shared_ptr<fnd::URLConnection> connection() const;
    bool justLoaded() const { return justLoaded_; }

private:
    Collaborators shell_;
    // One submission under way with its own reply buffer, so two that overlap each end with
    // their own answer.
    struct Submission {
        std::shared_ptr<fnd::URLConnection> connection;
        std::string data;
    };

    Submission* submissionOf(const fnd::URLConnection& connection);
    // Takes the submission out of the running ones and gives its reply (none when unknown).
    std::optional<std::string> endSubmission(const fnd::URLConnection& connection);
    std::int32_t currentBestScore() const;

    std::shared_ptr<ui::ActivityIndicatorView> busyIndicator_;
    std::shared_ptr<ui::Label> busyLabel_;
    std::shared_ptr<ui::Label> bestScoreTitle_;
    std::shared_ptr<ui::Label> bestScoreLabel_;
    std::shared_ptr<ui::Button> submitBtn_;
    std::shared_ptr<ui::Button> backBtn_;

    std::shared_ptr<ui::WebView> webView_;
    std::vector<Submission> submissions_;
    bool justLoaded_ = false;
};

} // namespace screens
