#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ShellServices.h"
#include "screens/PlayerRecordSource.h"

namespace screenstest {

// Small stand-ins for the menu's services, one object per service, so a test can let any one
// of them go. Each writes what it was asked into one shared list, in the order asked:
// "sound button", "switch 5", "theme 2".
using CallList = std::shared_ptr<std::vector<std::string>>;

class FakeSounds : public game::SoundBoard {
public:
    explicit FakeSounds(CallList calls) : calls_(std::move(calls)) {}
    void playButtonSound() override { calls_->push_back("sound button"); }
    void playCorrectSound() override { calls_->push_back("sound correct"); }
    void playWrongSound() override { calls_->push_back("sound wrong"); }
    void playHintSound() override { calls_->push_back("sound hint"); }
    void playTimesupSound() override { calls_->push_back("sound timesup"); }

private:
    CallList calls_;
};

class FakeSwitcher : public game::ScreenSwitching {
public:
    explicit FakeSwitcher(CallList calls) : calls_(std::move(calls)) {}
    void toggleView(std::int32_t screenId) override { calls_->push_back("switch " + std::to_string(screenId)); }

private:
    CallList calls_;
};

class FakeRecord : public screens::PlayerRecordSource {
public:
    const screens::PlayerRecord& playerRecord() const override { return record; }
    screens::PlayerRecord record;
};

// The three services alive, and the list they write to.
struct FakeMenuServices {
    CallList calls = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<FakeSounds> sounds = std::make_shared<FakeSounds>(calls);
    std::shared_ptr<FakeSwitcher> switcher = std::make_shared<FakeSwitcher>(calls);
    std::shared_ptr<FakeRecord> record = std::make_shared<FakeRecord>();

    // A theme setter that writes into the list.
    std::function<void(std::int32_t)> themeSetter() const
    {
        return [calls = calls](std::int32_t theme) { calls->push_back("theme " + std::to_string(theme)); };
    }
};

} // namespace screenstest
