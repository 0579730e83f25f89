/*
 * Checks how a device token and the channel list reach the push installation, and when that
 * installation is saved. The token's bytes become lower-case hex text. A changed token or channel
 * list marks the installation dirty, and if saving is on it is sent to a local server that stands
 * in for the backend. The outcome arrives through the run loop, so the tests wait for a log line
 * and not for the call to return. The manager is shared by the whole process, so the fixture sets
 * its flags before and after each test.
 */
#include <gtest/gtest.h>

#include "kit/social/ParseManager.h"
#include "platform/clients/push/Installation.h"
#include "tests/platform/clients/ServiceTestWorld.h"

namespace {

// Each byte must give two lower-case digits: 0x0a becomes "0a", 0xFF "ff" and 0x00 "00". Five
// bytes therefore give ten characters; without zero padding the text would be shorter.
const std::vector<std::uint8_t> kToken = {0x0a, 0xFF, 0x10, 0x00, 0x7b};
constexpr const char* kTokenText = "0aff10007b";
constexpr const char* kNoSave = "No save is necessary on Parse installation object.";

class ParseManagerTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Without a running server there is no host to point the backend at, so the set-up stops
        // here.
        ASSERT_TRUE(server.isRunning());
        server.answer("/1/installations", {200, R"({"objectId": "i-1"})"});
        fnd::Settings::shared().set("backend.host", server.host());
        push::Backend::setApplicationId("app-id", servicetest::kClientKey);
        // The flags live in the shared manager. A dirty mark left by an earlier test would cause a
        // save in the cases that expect none.
        manager().setParseInstallationIsDirty(false);
        manager().setSaveToParseWhenDirty(true);
    }
    void TearDown() override
    {
        manager().setParseInstallationIsDirty(false);
        manager().setSaveToParseWhenDirty(true);
        ServiceTest::TearDown();
    }

    static kit::ParseManager& manager() { return kit::ParseManager::shared(); }
    static std::shared_ptr<push::Installation> installation() { return push::Installation::currentInstallation(); }

    // Registers the token and waits for the save's result line, when a save was started.
    void registerToken(const std::vector<std::uint8_t>& token)
    {
        // Remembers where the log stands, so that a result line from an earlier call in the same
        // test cannot end the wait at once.
        const auto before = logLines.size();
        kit::ParseManager::processChannelSubscriptionRulesWithDeviceTokenData(token);
        ASSERT_TRUE(loopback::runLoopUntil([&] {
            return std::any_of(logLines.begin() + static_cast<long>(before), logLines.end(), [](const auto& line) {
                // One of three outcomes ends the wait: nothing to save, saved, or failed. The last
                // two are matched by their beginning because more text may follow.
                return line == kNoSave || line.rfind("Saved the Parse installation object", 0) == 0 ||
                       line.rfind("Could not save the Parse installation object", 0) == 0;
            });
        }));
    }
    std::size_t saves() const { return server.requestsTo("/1/installations").size(); }

    loopback::ServiceServer server;
};

TEST_F(ParseManagerTest, AFreshInstallGetsTheTokenAndTheStandardChannelsInOneSave)
{
    registerToken(kToken);
    EXPECT_EQ(installation()->deviceToken(), kTokenText);
    EXPECT_EQ(installation()->channels(), (std::vector<std::string>{"", "tavro lite"})); // "TAVRO Lite" lower-cased
    ASSERT_EQ(saves(), 1u);
    const auto body = nlohmann::json::parse(server.requestsTo("/1/installations")[0].body);
    EXPECT_EQ(body.at("deviceToken"), kTokenText);
    EXPECT_EQ(body.at("channels"), nlohmann::json({"", "tavro lite"}));
    EXPECT_FALSE(manager().parseInstallationIsDirty());
    EXPECT_TRUE(loggedContaining("Saved the Parse installation object"));
    EXPECT_FALSE(loggedContaining(servicetest::kClientKey));

    // The next launch, with the kept installation: nothing changed, nothing sent.
    push::Installation::resetCurrentInstallation();
    logLines.clear();
    registerToken(kToken);
    // Still the single request from the first registration.
    EXPECT_EQ(saves(), 1u);
    EXPECT_TRUE(logged(kNoSave));
}

struct ChannelsCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool saved;
};

void PrintTo(const ChannelsCase& param, std::ostream* out) { *out << param.name; }

class ParseChannelsTest : public ParseManagerTest, public ::testing::WithParamInterface<ChannelsCase> {};

TEST_P(ParseChannelsTest, ChannelsAreRewrittenOnlyWithoutTheApplicationsChannelOrWithAnotherCount)
{
    // The token already matches kToken, so the channel list alone can cause a save.
    installation()->setDeviceToken(kTokenText);
    installation()->setChannels(GetParam().before);
    registerToken(kToken);
    EXPECT_EQ(installation()->channels(), GetParam().after);
    EXPECT_EQ(saves(), GetParam().saved ? 1u : 0u);
}

// The list is left alone when it has exactly two entries and one of them is the lower-case
// application channel. The other entry is not looked at, so "news" with "tavro lite" stays as it
// is. Three entries, one alone, none, or the name in capitals lead to a rewrite and a save.
INSTANTIATE_TEST_SUITE_P(
    Channels, ParseChannelsTest,
    ::testing::Values(ChannelsCase{"Standard", {"", "tavro lite"}, {"", "tavro lite"}, false},
                      ChannelsCase{"StandardInOtherOrder", {"tavro lite", ""}, {"tavro lite", ""}, false},
                      ChannelsCase{"ApplicationChannelWithAnyOther", {"news", "tavro lite"}, {"news", "tavro lite"}, false},
                      ChannelsCase{"AThirdChannel", {"", "tavro lite", "news"}, {"", "tavro lite"}, true},
                      ChannelsCase{"ApplicationChannelAlone", {"tavro lite"}, {"", "tavro lite"}, true},
                      ChannelsCase{"CapitalLetters", {"", "TAVRO Lite"}, {"", "tavro lite"}, true},
                      ChannelsCase{"None", {}, {"", "tavro lite"}, true}));

TEST_F(ParseManagerTest, ANewTokenIsWrittenAndSaved)
{
    installation()->setDeviceToken("00000000");
    // The reverse of the channel cases: the channels are already right, so the save comes from the
    // token.
    installation()->setChannels({"", "tavro lite"});
    registerToken(kToken);
    EXPECT_EQ(installation()->deviceToken(), kTokenText);
    EXPECT_EQ(saves(), 1u);
}

TEST_F(ParseManagerTest, WithoutATokenOnlyTheChannelsAreLookedAt)
{
    installation()->setDeviceToken("kept");
    // A null token leaves the stored one in place; the missing standard channels are what triggers
    // this save.
    manager().processChannelSubscriptionRulesWithDeviceTokenData(nullptr);
    ASSERT_TRUE(loopback::runLoopUntil([&] { return loggedContaining("Saved the Parse installation object"); }));
    EXPECT_EQ(installation()->deviceToken(), "kept");
    EXPECT_EQ(installation()->channels(), (std::vector<std::string>{"", "tavro lite"}));
}

TEST_F(ParseManagerTest, WithSavingOffChangesStayInMemoryAndTheInstallationStaysDirty)
{
    manager().setSaveToParseWhenDirty(false);
    kit::ParseManager::processChannelSubscriptionRulesWithDeviceTokenData(kToken);
    // No result line is expected, so there is nothing to wait for. The clock and the run loop are
    // given a moment in which an unwanted request would arrive.
    runFor(1);
    fnd::RunLoop::main().waitAndRun(0.05);
    EXPECT_EQ(installation()->deviceToken(), kTokenText);
    EXPECT_TRUE(manager().parseInstallationIsDirty());
    EXPECT_EQ(saves(), 0u);
    EXPECT_FALSE(logged(kNoSave));
}

TEST_F(ParseManagerTest, AFailedSaveIsLoggedAndNotRepeatedUntilTheNextChange)
{
    server.answer("/1/installations", {503, ""});
    registerToken(kToken);
    EXPECT_TRUE(loggedContaining("Could not save the Parse installation object (the push backend answered with status 503)"));
    // The dirty mark is cleared although the save failed. The same token then counts as no change,
    // so the second call sends nothing and the count stays at 1.
    EXPECT_FALSE(manager().parseInstallationIsDirty());
    logLines.clear();
    registerToken(kToken); // in memory the token is already there
    EXPECT_TRUE(logged(kNoSave));
    EXPECT_EQ(saves(), 1u);
}

TEST_F(ParseManagerTest, AFieldSetByNameMarksTheInstallationForTheNextSave)
{
    // The value comes first and the field's name second. The field reaches the server with the
    // explicit save below.
    manager().updateParseInstallationWithObject("1.0", "appVersion");
    EXPECT_TRUE(manager().parseInstallationIsDirty());
    manager().saveParseInstallationAsync();
    ASSERT_TRUE(loopback::runLoopUntil([&] { return saves() == 1; }));
    EXPECT_EQ(nlohmann::json::parse(server.requestsTo("/1/installations")[0].body).at("appVersion"), "1.0");
}

} // namespace
