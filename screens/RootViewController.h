#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/ShellServices.h"
#include "kit/ads/AdViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/media/SoundPlayer.h"
#include "screens/PlayerRecord.h"
#include "screens/PlayerRecordSource.h"
#include "screens/ScreenId.h"

namespace game {
class IVCCallback;
}

namespace kit {
class AppFinder;
}

namespace ads::mobfox {
class BannerView;
}

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

namespace screens {

class BottomBannerAdDelegate;

// The application's main controller, alive for the whole run. Its own view is the main menu;
// it also holds the player record, the five application sounds (so one switch mutes the game
// and every screen), the current theme, and switches between the screens with page curls. As
// the ad controller of the application it answers the ad networks' ids, pauses a game in view
// while the player is inside an ad, and on a tall phone carries a second banner at the bottom.
// Held by a shared pointer.
class RootViewController : public kit::AdViewController,
                           public game::ThemeSource,
                           public game::SoundBoard,
                           public game::RecordKeeper,
                           public game::ScreenSwitching,
                           public game::AdControls,
                           public PlayerRecordSource {
public:
    // Makes a screen's controller from its layout file name. The game and the other screens
    // install theirs; a screen without one is not opened.
    using ScreenFactory = std::function<std::shared_ptr<ui::ViewController>(const std::string& layoutName)>;

    // The menu from its layout file ("RootViewController", "-568h" on a tall phone, "-iPad" on
    // a tablet).
    RootViewController();
    explicit RootViewController(std::string layoutName);
    ~RootViewController() override;

    void registerBindings(ui::Binder& binder) override;
    void viewDidLoad() override;

    // --- Player record --------------------------------------------------------------------
    // Loads the record from the user defaults; the defaults when there is none or it is
    // unusable (then stored at once). May show the hint balloon (one chance in eight).
    void getApplicationSettings();
    // Stores the record at once. Every writer calls it right after changing the fields.
    void saveApplicationSettings();
    // A finished game's score, run and matches, the game counted, and the record stored.
    game::RecordUpdate recordFinishedGame(const game::GameResult& result) override;
    bool soundOn() const { return record_.soundOn; }
    void setSoundOn(bool on) { record_.soundOn = on; }
    std::int32_t bestScore() const { return record_.bestScore; }
    void setBestScore(std::int32_t value) { record_.bestScore = value; }
    std::int32_t totalPlayCount() const { return record_.totalPlayCount; }
    void setTotalPlayCount(std::int32_t value) { record_.totalPlayCount = value; }
    std::int32_t numMatched() const { return record_.numMatched; }
    void setNumMatched(std::int32_t value) { record_.numMatched = value; }
    std::int32_t maxCombo() const { return record_.maxCombo; }
    void setMaxCombo(std::int32_t value) { record_.maxCombo = value; }
    const PlayerRecord& playerRecord() const override { return record_; }

    // --- Screen switcher ------------------------------------------------------------------
    // Brings in a newly made screen with a 1-s curl up, or curls down back to the menu (for
    // the menu, any unknown id and a screen that exists already).
    void toggleView(ScreenId id);
    // The same by number, as the game asks for the menu.
    void toggleView(std::int32_t screenId) override { toggleView(static_cast<ScreenId>(screenId)); }
    // The end of every switch: frees the screens out of view and tells the arrived one.
    void releaseAllViews();
    void loadMainViewController();
    void loadScoresViewController();
    void loadHelpViewController();
    void loadAwardsViewController();
    void loadSelectViewController();
    void setScreenFactory(ScreenId id, ScreenFactory factory);
    // The screens' controllers while they exist.
    const std::shared_ptr<ui::ViewController>& mainVC() const { return screen(ScreenId::Game); }
    const std::shared_ptr<ui::ViewController>& scoresVC() const { return screen(ScreenId::Scores); }
    const std::shared_ptr<ui::ViewController>& helpVC() const { return screen(ScreenId::Help); }
    const std::shared_ptr<ui::ViewController>& awardsVC() const { return screen(ScreenId::Awards); }
    const std::shared_ptr<ui::ViewController>& selectVC() const { return screen(ScreenId::Select); }
    // The screen made by the latest switch, to be told when the curl ends; none after a
    // switch back to the menu.
    const std::shared_ptr<game::IVCCallback>& activeVC() const { return activeVC_; }

    // --- Main menu and sounds -------------------------------------------------------------
    // Each plays its sound when sound is on, and does nothing when it is off.
    void playButtonSound() override;
    void playCorrectSound() override;
    void playWrongSound() override;
    void playHintSound() override;
    void playTimesupSound() override;

    void playBtnClicked();
    void scoresBtnClicked();
    void awardsBtnClicked();
    void helpBtnClicked();
    void moreGamesBtnClicked();
    // The more-games finder: added to the menu's view as it loads, opened by More Games. Given
    // before the view loads; none leaves both out.
    void setAppFinder(std::shared_ptr<kit::AppFinder> finder) { appFinder_ = std::move(finder); }
    void soundOnOffBtnClicked();

    void showSocialDistroBalloon();
    void hideSocialDistroBalloon();

    // The attract sounds, a 17-tick cycle at one tick a second while the menu is shown.
    void startTimer();
    void stopTimer();
    void setTimer(std::shared_ptr<fnd::Timer> timer);
    std::shared_ptr<fnd::Timer> timer() const { return timer_.lock(); }
    void playSomeSounds();
    std::int32_t soundCounter() const { return soundCounter_; }

    // Whole seconds since the reference date when the menu loaded, and the play time after it
    // before the next post about long play.
    std::int32_t loadTime() const override { return loadTime_; }
    void setLoadTime(std::int32_t seconds) { loadTime_ = seconds; }
    std::int32_t playTimeInterval() const override { return playTimeInterval_; }
    void setPlayTimeInterval(std::int32_t seconds) override { playTimeInterval_ = seconds; }

    const std::shared_ptr<ui::Label>& playLabel() const { return playLabel_; }
    const std::shared_ptr<ui::Button>& scoresBtn() const { return scoresBtn_; }
    const std::shared_ptr<ui::Button>& awardsBtn() const { return awardsBtn_; }
    const std::shared_ptr<ui::Button>& moreGamesBtn() const { return moreGamesBtn_; }
    const std::shared_ptr<ui::Button>& logoutBtn() const { return logoutBtn_; }
    const std::shared_ptr<ui::Button>& soundOnBtn() const { return soundOnBtn_; }
    const std::shared_ptr<ui::Button>& soundOffBtn() const { return soundOffBtn_; }
    const std::shared_ptr<ui::Label>& socialDistroLabel() const { return socialDistroLabel_; }
    const std::shared_ptr<ui::ImageView>& socialDistroBalloon() const { return socialDistroBalloon_; }

    // --- Themes ---------------------------------------------------------------------------
    // Takes the theme of index 0 to 3; any other index changes nothing.
    void setThemeIdx(std::int32_t index);
    const std::string& baseThemeImgName() const override { return baseThemeImgName_; }
    std::int32_t numThemeIcons() const override { return numThemeIcons_; }
    double themeMultiplier() const override { return themeMultiplier_; }
    // Games still to finish before the next theme opens, and the text that says so.
    std::int32_t getPlayMoreUnlockCount() const;
    std::string getPlayMoreUnlockText() const override;

    // --- Bottom banner and ad glue --------------------------------------------------------
    // Makes the tall phone's bottom banner, placed from the in-house banner: as far from the
    // bottom edge as that one from the top, 5 points higher and 5 points left of the middle.
    void initializeBottomAd();
    // The base's bookkeeping first, then the game in view is paused or resumed.
    void adPressed() override;
    void adDismissed() override;
    std::string AdMobAdUnitID() override;
    std::string MobFoxAppID() override;
    std::string MyAdsExcludeID() override;
    std::string greystripeAppId() override;
    // The ad rotation's own, for the game's promotion panel.
    void hideAd(bool hide) override { kit::AdViewController::hideAd(hide); }
    bool showFullscreenAd() override { return kit::AdViewController::showFullscreenAd(); }
    bool adShowing() const override { return kit::AdViewController::adShowing(); }
    const std::shared_ptr<ads::mobfox::BannerView>& bottomBannerAd() const { return bottomBannerAd_; }
    void setBottomBannerAd(std::shared_ptr<ads::mobfox::BannerView> banner) { bottomBannerAd_ = std::move(banner); }
    const std::shared_ptr<BottomBannerAdDelegate>& bottomBannerAdDelegate() const { return bottomBannerAdDelegate_; }
    void setBottomBannerAdDelegate(std::shared_ptr<BottomBannerAdDelegate> delegate)
    {
        bottomBannerAdDelegate_ = std::move(delegate);
    }

private:
    enum Sound { ButtonSound, CorrectSound, WrongSound, HintSound, TimesupSound, SoundCount };

    std::shared_ptr<ui::ViewController>& screen(ScreenId id);
    const std::shared_ptr<ui::ViewController>& screen(ScreenId id) const;
    void loadScreen(ScreenId id);
    void showSoundFace();
    void createSounds();
    void playSound(Sound sound);

    PlayerRecord record_;

    // Game, help, scores, awards, theme choice by id - 1.
    std::array<std::shared_ptr<ui::ViewController>, 5> screens_;
    std::array<ScreenFactory, 5> factories_;
    std::shared_ptr<game::IVCCallback> activeVC_;

    std::array<media::SystemSoundID, SoundCount> sounds_{};
    std::weak_ptr<fnd::Timer> timer_;
    std::int32_t soundCounter_ = 0;
    std::int32_t loadTime_ = 0;
    std::int32_t playTimeInterval_ = 0;

    std::string baseThemeImgName_;
    std::int32_t numThemeIcons_ = 0;
    double themeMultiplier_ = 0.0;

    std::shared_ptr<kit::AppFinder> appFinder_;
    std::shared_ptr<ads::mobfox::BannerView> bottomBannerAd_;
    std::shared_ptr<BottomBannerAdDelegate> bottomBannerAdDelegate_;

    std::shared_ptr<ui::Label> playLabel_;
    std::shared_ptr<ui::Button> scoresBtn_;
    std::shared_ptr<ui::Button> awardsBtn_;
    std::shared_ptr<ui::Button> moreGamesBtn_;
    std::shared_ptr<ui::Button> logoutBtn_;
    std::shared_ptr<ui::Button> soundOnBtn_;
    std::shared_ptr<ui::Button> soundOffBtn_;
    std::shared_ptr<ui::Label> socialDistroLabel_;
    std::shared_ptr<ui::ImageView> socialDistroBalloon_;
};

} // namespace screens
