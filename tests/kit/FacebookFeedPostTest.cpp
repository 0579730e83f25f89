/*
 * Checks how a feed post turns its optional properties into the flat string map sent with a
 * request. The expected maps start from six text keys that stay present even when empty, while
 * "actions" appears only when there is an action to send and holds JSON text. That text is parsed
 * back before it is compared, so key order and spacing in it do not matter. One test also captures
 * the log, to see what happens when the action cannot be written.
 */
#include <gtest/gtest.h>

#include "kit/social/FacebookFeedPost.h"
#include "platform/foundation/Log.h"

namespace {

using Params = social::GraphParameters;

const Params kEmptySix = {{"message", ""}, {"picture", ""}, {"link", ""}, {"name", ""}, {"caption", ""}, {"description", ""}};

Params withSix(Params extra)
{
    Params params = kEmptySix;
    // Assigning through operator[] replaces the empty default, where insert would keep it. A key
    // outside the six would be added and show up as a mismatch.
    for (auto& [key, value] : extra) params[key] = value;
    return params;
}

TEST(FacebookFeedPostTest, AnEmptyPostGivesTheSixKeysEmptyAndNoActions)
{
    EXPECT_EQ(kit::FacebookFeedPost().buildParams(), kEmptySix);
}

TEST(FacebookFeedPostTest, EveryPropertyGoesUnderItsKeyAndTheActionAsOneJsonObject)
{
    kit::FacebookFeedPost post;
    post.setMessage("New best score!");
    post.setPicture("https://www.example.com/icon.png");
    post.setLink("https://social.example.net/tavro");
    post.setName("TAVRO Lite");
    post.setCaption("");
    post.setDescription("Are you bored?");
    post.setActionName("Play");
    post.setActionLink("itms-apps://store.example.net/app/id100000002");
    auto params = post.buildParams();
    // Ends the test when the key is missing, because at() below would throw.
    ASSERT_EQ(params.count("actions"), 1u);
    const auto actions = nlohmann::json::parse(params.at("actions"));
    // Taken out so that the rest can be compared with the six text keys alone.
    params.erase("actions");
    EXPECT_EQ(params, withSix({{"message", "New best score!"},
                               {"picture", "https://www.example.com/icon.png"},
                               {"link", "https://social.example.net/tavro"},
                               {"name", "TAVRO Lite"},
                               {"description", "Are you bored?"}}));
    // One object, not an array of them.
    EXPECT_EQ(actions, nlohmann::json({{"name", "Play"}, {"link", "itms-apps://store.example.net/app/id100000002"}}));
}

struct ActionCase {
    std::optional<std::string> name;
    std::optional<std::string> link;
    std::optional<nlohmann::json> actions; // none: no "actions" key
};

TEST(FacebookFeedPostTest, TheActionIsSentOnlyWithANameAndItsLinkOnlyWhenSet)
{
    // An unset name and an empty name both suppress the action, but an empty link is still sent as
    // "" and just an unset one is dropped. The last row holds a quote and a two-byte UTF-8 letter,
    // so it passes only if the text is escaped and read back unchanged.
    for (const ActionCase& c : {ActionCase{std::nullopt, "https://x.example", std::nullopt},
                                ActionCase{std::string(), "https://x.example", std::nullopt},
                                ActionCase{"Play", std::nullopt, nlohmann::json{{"name", "Play"}}},
                                ActionCase{"Play", std::string(), nlohmann::json{{"name", "Play"}, {"link", ""}}},
                                ActionCase{"Sp\"iel \xC3\xA9", "u", nlohmann::json{{"name", "Sp\"iel \xC3\xA9"}, {"link", "u"}}}}) {
        kit::FacebookFeedPost post;
        post.setActionName(c.name);
        post.setActionLink(c.link);
        const auto params = post.buildParams();
        ASSERT_EQ(params.count("actions"), c.actions ? 1u : 0u) << c.name.value_or("(none)");
        if (c.actions) {
            EXPECT_EQ(nlohmann::json::parse(params.at("actions")), *c.actions);
        }
    }
}

TEST(FacebookFeedPostTest, AnActionTheJsonWriterRefusesIsLeftOutWithTheWritersError)
{
    std::vector<std::string> lines;
    fnd::setLogSink([&](const std::string& line) { lines.push_back(line); });
    kit::FacebookFeedPost post;
    post.setMessage("still sent");
    // The byte FF cannot occur in UTF-8, and the JSON library by default throws when it has to
    // write such a string.
    post.setActionName("bad \xFF text");
    const auto params = post.buildParams();
    // The sink refers to the local vector, so it is removed before an ASSERT below can leave the
    // test.
    fnd::setLogSink(nullptr);
    EXPECT_EQ(params, withSix({{"message", "still sent"}}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("The post's action cannot be written as JSON"), std::string::npos) << lines[0];
}

TEST(FacebookFeedPostTest, SafeStringGivesTheTextOrEmpty)
{
    EXPECT_EQ(kit::FacebookFeedPost::safeString(std::nullopt), "");
    EXPECT_EQ(kit::FacebookFeedPost::safeString(std::string()), "");
    // A lone space comes back as it is: nothing is trimmed.
    EXPECT_EQ(kit::FacebookFeedPost::safeString(std::string(" ")), " ");
}

} // namespace
