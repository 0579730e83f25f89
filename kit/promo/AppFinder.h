#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/URLConnection.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
}

namespace kit {

// The more-games finder: a small view at the bottom right of its container holding one image
// button that hops while the maker's server lists more of the maker's apps than the player has
// acknowledged (user default "apps_count"). One second after it is made it fetches the current
// number of apps from the maker's web host. A gap of three or more brings the more-games alert;
// a gap of one or two asks the message center what to promote, until the player has declined
// as often as the nag limit allows ("nag_count"), after which the new count is acknowledged
// silently. Tapping the button asks whether to open the store's list of the maker's apps.
//
// Held by a shared pointer (use `create`); it is the delegate of its own alerts and requests.
class AppFinder : public ui::View, public ui::AlertViewDelegate, public fnd::URLConnectionDelegate {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    static constexpr const char* kSearchTerm = "Brimvale, Inc.";
    static constexpr const char* kImageName = "AppFinder.png";
    static constexpr const char* kAppsCountKey = "apps_count";
    static constexpr const char* kNagCountKey = "nag_count";
    static constexpr const char* kAppCountPath = "/apps/AppFinder.txt";
    static constexpr const char* kMessageCenterPath = "/MsgCenter/MsgCenter.aspx";
    static constexpr int kMoreGamesAlertTag = 4321;
    static constexpr int kPromoAlertTag = 1234;
    // Free space above the button for the hops.
    static constexpr float kHopSpace = 20;
    static constexpr double kServerCheckDelay = 1.0;
    static constexpr double kRequestTimeout = 30.0;

    // The finder for a container's frame: its bottom-right corner stands `offset` in from the
    // container's (whose origin is not used). The app-count request goes out 1.0 s later.
    static std::shared_ptr<AppFinder> create(const ui::Rect& containerFrame, ui::Point offset,
                                             std::string internalAppName, std::int32_t nagCount);
    explicit AppFinder(Passkey) {}
    ~AppFinder() override;

    std::string className() const override { return "AppFinder"; }

    // Stores n under "apps_count" and resets "nag_count" to 0; nothing else.
    void storeAppCount(std::int32_t count);
    // Asks the maker's web host for the current number of its apps.
    void checkServerForNewApps();

    // The replies of both requests (the app count and the message center).
    void connectionDidReceiveResponse(fnd::URLConnection& connection, const fnd::URLResponse& response) override;
    void connectionDidReceiveData(fnd::URLConnection& connection, const std::string& data) override;
    void connectionDidFailWithError(fnd::URLConnection& connection, const fnd::URLError& error) override;
    void connectionDidFinishLoading(fnd::URLConnection& connection) override;

    // The three steps of the hop cycle: up (not while paused), down to rest, a pause.
    void moveButtonUp();
    void moveButtonDown();
    void pauseButton();
    // Stops the hops and puts the button back at rest at once; resuming hops again 1.0 s later
    // while the gap lasts.
    void pauseJumpIfNecessary();
    void resumeJumpIfNecessary();
    // Places the view for the container turned a quarter turn, or back, at each call.
    void rotateWithOffset(ui::Point offset);

    // The more-games alert's text: "appFinderAlertMessage" with the company name.
    std::string getMoreGamesPrompt() const;
    // The store application's page of the maker's apps from OS 7 on, else the web store's
    // search for the company name.
    std::string getMoreGamesLink() const;
    // The more-games alert (tag 4321); the hops stop for good.
    void promptUserToFindApps();
    // Opens the maker's app list, without alert and without acknowledging.
    void findApps();
    // The answers to both alerts: 1234 the promotion, any other tag the more-games alert.
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    // --- Message-center promotion ---------------------------------------------------------
    // Asks the message center what to promote for the acknowledged count.
    void checkServerForPromoMsg();
    // The promotion alert (tag 1234); the hops stop for good.
    void displayPromoMsgFromServer(const std::string& title, const std::string& message);
    // Opens the store page of the promoted app.
    void goToPromoApp();

    // --- Properties -----------------------------------------------------------------------
    const std::string& searchTerm() const { return searchTerm_; }
    void setSearchTerm(std::string term) { searchTerm_ = std::move(term); }
    const std::string& encodedSearchTerm() const { return encodedSearchTerm_; }
    void setEncodedSearchTerm(std::string term) { encodedSearchTerm_ = std::move(term); }
    const std::shared_ptr<ui::Button>& zButton() const { return zButton_; }
    void setZButton(std::shared_ptr<ui::Button> button) { zButton_ = std::move(button); }
    const std::string& internalAppName() const { return internalAppName_; }
    void setInternalAppName(std::string name) { internalAppName_ = std::move(name); }

    std::int32_t jumpCounter() const { return jumpCounter_; }
    bool origOrientation() const { return origOrientation_; }
    const ui::Rect& containerFrm() const { return containerFrm_; }
    std::int32_t currentAppCount() const { return currentAppCount_; }
    std::int32_t serverAppCount() const { return serverAppCount_; }
    bool paused() const { return paused_; }
    // The request under way, or null.
    const std::shared_ptr<fnd::URLConnection>& connection() const { return connection_; }
    bool checkServerForPromo() const { return checkServerForPromo_; }
    std::int32_t nagCount() const { return nagCount_; }
    std::int32_t promoAppId() const { return promoAppId_; }

private:
    void startRequest(const std::optional<std::string>& url);
    void dropConnection();
    bool isCurrent(const fnd::URLConnection& connection) const { return connection_.get() == &connection; }
    // Handles the app-count reply; answers whether the message center is to be asked next.
    bool handleAppCountReply(std::string_view text);
    void handlePromoReply(std::string_view text);
    void answerMoreGamesAlert(int buttonIndex);
    void answerPromoAlert(int buttonIndex);
    // The server's count becomes the acknowledged one, stored.
    void acknowledge();
    float restCenterY() const;
    std::shared_ptr<AppFinder> self();

    std::string searchTerm_;
    std::string encodedSearchTerm_;
    std::shared_ptr<ui::Button> zButton_;
    std::int32_t jumpCounter_ = 2;
    bool origOrientation_ = true;
    ui::Rect containerFrm_;
    std::int32_t currentAppCount_ = 0;
    std::int32_t serverAppCount_ = 0;
    bool paused_ = false;
    std::shared_ptr<fnd::URLConnection> connection_;
    std::optional<std::string> data_;
    // The reply came with a status other than success: it is dropped at its end.
    bool replyRefused_ = false;
    bool checkServerForPromo_ = false;
    std::string internalAppName_;
    std::int32_t nagCount_ = 0;
    std::int32_t promoAppId_ = -1;
};

} // namespace kit
