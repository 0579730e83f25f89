/*
 * Tests system sounds from creation to disposal through replaceable players. Creating a sound
 * yields an id, playing it passes its name to the installed player, and disposing of it ends both.
 * The fixture installs a recorder that lists plays with their time on the manual clock, so nothing
 * has to be audible; one test swaps in a fake player to see which sounds a player is told to
 * prepare and release. Player, bundle and log sink are global and are taken down after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/media/SystemSound.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempDir.h"

namespace {

// Remembers what the sound module told it, to check the backend's side of the contract.
class FakePlayer final : public media::SoundPlayer {
public:
    // Release erases what prepare enters, so the map holds exactly the sounds this player
    // currently has prepared.
    void prepare(media::SystemSoundID id, const std::string& name, const std::filesystem::path&) override { prepared[id] = name; }
    void play(media::SystemSoundID id, const std::string& name) override { played.push_back(name); }
    void release(media::SystemSoundID id) override { prepared.erase(id); }

    std::map<media::SystemSoundID, std::string> prepared;
    std::vector<std::string> played;
};

class SystemSoundTest : public testsupport::ManualLoopTest {
protected:
    void SetUp() override
    {
        ManualLoopTest::SetUp();
        std::filesystem::create_directories(dir.path() / "sounds");
        // Four bytes are enough: creation needs the file to exist, and the recorder does not
        // decode it.
        std::ofstream(dir.path() / "sounds" / "correct.wav") << "RIFF";
        std::ofstream(dir.path() / "sounds" / "hint.caf") << "caff";
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(dir.path());
        recorder = std::make_shared<media::SoundRecorder>();
        media::setSoundPlayer(recorder);
        fnd::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        // Removed before logged is destroyed, since the sink writes into it.
        fnd::setLogSink({});
        media::setSoundPlayer(nullptr);
        fnd::Bundle::main().reset();
        ManualLoopTest::TearDown();
    }

    testsupport::TempDir dir;
    std::shared_ptr<media::SoundRecorder> recorder;
    std::vector<std::string> logged;
};

TEST_F(SystemSoundTest, PlaysAreRecordedByNameAndTimeWithoutWaiting)
{
    const auto correct = media::createSystemSound("correct", "wav");
    // The second way to create a sound takes a full path. It must record the same kind of name,
    // "hint" without folder or extension.
    const auto hint = media::createSystemSound(fnd::Bundle::main().pathForResource("hint", "caf"));
    ASSERT_NE(correct, media::kSilentSound);
    ASSERT_NE(hint, media::kSilentSound);
    EXPECT_NE(correct, hint);

    media::playSystemSound(correct);
    // The only time that passes. The last two plays therefore share 0.25, which shows that playing
    // does not wait for a sound to finish.
    clock->advance(0.25);
    media::playSystemSound(hint);
    media::playSystemSound(correct);

    EXPECT_EQ(recorder->plays(), (std::vector<media::PlayedSound>{{"correct", 0.0}, {"hint", 0.25}, {"correct", 0.25}}));
    media::disposeSystemSound(correct);
    media::disposeSystemSound(hint);
}

TEST_F(SystemSoundTest, TheRecorderListsUpToItsLimitAndCountsTheRestUntilCleared)
{
    // With a limit of 3, five plays leave 3 in the list and 2 in the count. Clearing resets both,
    // so the next play is listed again.
    auto small = std::make_shared<media::SoundRecorder>(3);
    media::setSoundPlayer(small);
    const auto correct = media::createSystemSound("correct", "wav");
    for (int i = 0; i < 5; ++i) media::playSystemSound(correct);
    EXPECT_EQ(small->plays().size(), 3u);
    EXPECT_EQ(small->unrecorded(), 2u);
    small->clear();
    EXPECT_EQ(small->unrecorded(), 0u);
    media::playSystemSound(correct);
    EXPECT_EQ(small->plays().size(), 1u);
    media::disposeSystemSound(correct);
}

TEST_F(SystemSoundTest, MissingFilesGiveASilentSoundAndOneLogLine)
{
    struct Case {
        const char* what;
        // Creation is deferred to the loop so that its log line falls after logged.clear().
        std::function<media::SystemSoundID()> create;
    };
    const std::vector<Case> cases = {
        {"resource by name", [] { return media::createSystemSound("timesup", "wav"); }},
        {"bundle lookup that found nothing", [] { return media::createSystemSound(fnd::Bundle::main().pathForResource("wrong", "wav")); }},
        {"file path", [this] { return media::createSystemSound(dir.path() / "sounds" / "missing.wav"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        const auto id = c.create();
        EXPECT_EQ(id, media::kSilentSound);
        // The bundle lookup and the creation together may log only one line, so a missing sound is
        // not reported twice.
        EXPECT_EQ(logged.size(), 1u);
        media::playSystemSound(id);
        media::disposeSystemSound(id); // harmless
    }
    EXPECT_TRUE(recorder->plays().empty());
}

TEST_F(SystemSoundTest, DisposedSoundsPlayNothingAndAreReleasedByThePlayer)
{
    // A baseline rather than zero, so sounds left alive elsewhere in the process do not matter.
    const std::size_t before = media::liveSystemSoundCount();
    const auto id = media::createSystemSound("correct", "wav");
    auto player = std::make_shared<FakePlayer>();
    media::setSoundPlayer(player); // a player installed later learns of the existing sounds
    // Must be asserted before the lookup below, because operator[] would insert the missing id and
    // hide the failure.
    ASSERT_EQ(player->prepared.count(id), 1u);
    EXPECT_EQ(player->prepared[id], "correct");

    media::disposeSystemSound(id);
    // Playing a disposed id is allowed and must not reach the player at all.
    media::playSystemSound(id);
    EXPECT_TRUE(player->played.empty());
    EXPECT_EQ(player->prepared.count(id), 0u);
    EXPECT_EQ(media::liveSystemSoundCount(), before);
}

} // namespace
