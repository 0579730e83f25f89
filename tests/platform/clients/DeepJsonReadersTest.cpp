// Every reader of JSON from outside the program, fed a value at the depth limit and far beyond
// it: at the limit it loads; deeper, it is refused through the reader's own failure path (a
// data file moved aside, a settings or resource file named in the error, a request failed),
// and nothing walks the deep value (no crash, no log line quoting it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/clients/ads/AdReply.h"
#include "platform/clients/push/Installation.h"
#include "platform/clients/social/AccessToken.h"
#include "platform/clients/social/GraphAnswer.h"
#include "platform/clients/social/GraphRequest.h"
#include "platform/clients/social/LoginDialog.h"
#include "platform/clients/social/Session.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/ResourceError.h"
#include "platform/foundation/SettingsLoader.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/DataFolderFile.h"
#include "platform/ui/LocalNotificationSchedule.h"
#include "tests/platform/clients/AdClientTestSupport.h"
#include "tests/platform/clients/ServiceTestWorld.h"
#include "tests/support/DeepJson.h"

namespace {

using testsupport::nestedArrays;
using testsupport::nestedObjects;

// Taken from the parser's own constant, so the boundary case moves along when the limit changes.
constexpr std::size_t kLimit = fnd::kMaxJsonDepth;

// What a reader made of the text: loaded, or refused the way that reader refuses bad input.
struct Outcome {
    // Set from a known value or member that the reader handed back, not from the mere absence of
    // an error.
    bool loaded = false;
    // Looked at only for depths past the limit, so a reader may leave it false on the path where
    // the text loaded.
    bool refusedItsOwnWay = false;
};

// A document for a reader: `envelope` levels of the reader's own format around filler arrays,
// `depth` levels in all.
std::string filler(std::size_t depth, std::size_t envelope) { return nestedArrays(depth - envelope); }

// Declared ahead because the two types need each other: Reader's callback takes the fixture by
// reference, and the fixture has Reader in its parameter type.
class DeepJsonReadersTest;
struct Reader {
    const char* name;
    // Builds a document of the given depth, hands it to one reader and reports what came of it. It
    // receives the fixture for its folders and its server.
    std::function<Outcome(DeepJsonReadersTest&, std::size_t depth)> read;
};
// gtest uses this for the Reader inside the parameter tuple; otherwise it would dump the bytes of
// the std::function.
void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

// The readers are lambdas outside the class, so the folders are brought into the public section
// and the helpers and the server are public too.
class DeepJsonReadersTest : public servicetest::ServiceTest,
                            public testing::WithParamInterface<std::tuple<Reader, std::size_t>> {
public:
    using ServiceTest::data;
    using ServiceTest::resources;

    std::filesystem::path dataFile(const std::string& name) const { return data.path() / name; }
    // Both halves count: the original name must be free and the renamed file must exist. A file
    // that was only deleted, or copied and left in place, does not pass.
    bool movedAside(const std::string& name) const
    {
        return !std::filesystem::exists(dataFile(name)) && std::filesystem::exists(dataFile(name + ".unreadable"));
    }
    void writeData(const std::string& name, const std::string& text) { data.write(name, text); }

    void serve(const std::string& path, int status, std::string body)
    {
        if (!server.isRunning()) return;
        server.answer(path, {status, std::move(body)});
    }

    loopback::ServiceServer server;
};

// Settings keys join nested objects' names with ".": a one-letter name per level.
std::string nestedSettings(std::size_t depth)
{
    // A depth of 3 gives {"k":{"k":{"k":"on"}}}: one object per level, with the string inside the
    // innermost.
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"k\":";
    text += "\"on\"";
    text.append(depth, '}');
    return text;
}

// Adds a picture the ad reply may name to the world's resources.
struct AdPictures : adclienttest::AdClientTest {
    using AdClientTest::writePicture;
};

// The list is a local static, so it is built on the first call and is complete whenever the
// instantiation below asks for it. Each entry tells filler how many levels its own format puts
// around the deep member, so that the whole text is exactly as deep as asked.
const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all = {
        {"UserDefaults",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             // The outer object is one level, so a depth of 1000 leaves 999 arrays for the filler.
             t.writeData("defaults.json", R"({"deep": )" + filler(depth, 1) + "}");
             fnd::UserDefaults store;
             store.open(t.data.path());
             // The empty braces are a default directory_iterator, which marks the end. The rest of
             // the file name after the prefix is not fixed here, so rfind from position 0 is used
             // as a "starts with" test.
             const bool asideExists = std::any_of(std::filesystem::directory_iterator(t.data.path()), {}, [](const auto& entry) {
                 return entry.path().filename().string().rfind("defaults.json.corrupt-", 0) == 0;
             });
             // Refusal needs the file set aside and an empty store, so a partly loaded store does
             // not pass.
             return Outcome{store.objectForKey("deep").has_value(), asideExists && store.dictionaryRepresentation().empty()};
         }},
        {"SettingsFile",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             // The settings' keys of nested objects are joined: "k.k.k...", one "k" per level.
             t.writeData("user-settings.json", nestedSettings(depth));
             const auto file = t.dataFile("user-settings.json");
             try {
                 fnd::loadSettings(t.resources.path(), {file.string()}, {});
                 // Starts with one "k" and adds one for each further level, so a depth of 3 looks
                 // up "k.k.k", the key under which the innermost "on" is found.
                 std::string key = "k";
                 for (std::size_t i = 1; i < depth; ++i) key += ".k";
                 return Outcome{fnd::Settings::shared().string(key) == "on", false};
             } catch (const fnd::ResourceError& error) {
                 // An error that names some other file does not count as the reader's own refusal.
                 return Outcome{false, error.file() == file.string()};
             }
         }},
        {"ResourceFile", // layouts, strings tables, the property list
         [](DeepJsonReadersTest& t, std::size_t depth) {
             t.resources.write("Deep.json", R"({"deep": )" + filler(depth, 1) + "}");
             const auto file = t.resources.path() / "Deep.json";
             try {
                 // Asking for the member's presence is enough, and it does not descend into the
                 // deep value.
                 return Outcome{fnd::readJsonFile(file).contains("deep"), false};
             } catch (const fnd::ResourceError& error) {
                 return Outcome{false, error.file() == file.string()};
             }
         }},
        {"ScheduledNotifications",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             // Three levels belong to the format: the outer object, the list and the notification.
             // The rest are objects here, not arrays, so a depth of 1000 has 997 of them under
             // userInfo.
             t.writeData("notifications.json",
                         R"({"scheduled": [{"fireDate": 5, "userInfo": )" + nestedObjects(depth - 3) + "}]}");
             ui::LocalNotificationSchedule schedule(t.dataFile("notifications.json"));
             // The fire date of 5 stands beside the deep value, so getting it back shows that the
             // entry was read.
             return Outcome{schedule.nextFireDate() == 5.0, t.movedAside("notifications.json")};
         }},
        {"StoredLogin",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             t.writeData(social::kStoredTokenFileName, R"({"accessToken": "T", "deep": )" + filler(depth, 1) + "}");
             const auto token = social::loadStoredToken();
             // The token is tested before it is dereferenced; a refused file yields no token and
             // is moved aside.
             return Outcome{token && token->token == "T", !token && t.movedAside(social::kStoredTokenFileName)};
         }},
        {"PendingLogin",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             fnd::Settings::shared().set("social.host", "graph.example.net");
             t.writeData(social::login::kPendingFileName, R"({"state": "S", "permissions": ["publish_actions"], "deep": )" +
                                                              filler(depth, 1) + "}");
             const auto session = social::Session::activeSession();
             // The state in this address equals the "S" in the pending file, so at the depth limit
             // the return matches and the session opens.
             const std::string url = std::string("fb") + servicetest::kAppId + "://authorize#access_token=T&state=S";
             session->handleOpenURL(url, std::nullopt);
             // A pending login that cannot be read is dropped: the return is not taken.
             return Outcome{session->isOpen(), !session->isOpen() && !std::filesystem::exists(t.dataFile(social::login::kPendingFileName))};
         }},
        {"KeptInstallation",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             // Two levels are the format's own, the outer object and "fields", so a depth of 1000
             // gets 998 arrays.
             t.writeData(push::Installation::kFileName, R"({"objectId": "inst-1", "fields": {"deep": )" + filler(depth, 2) + "}}");
             const auto& installation = push::Installation::currentInstallation();
             return Outcome{installation->objectId() == "inst-1",
                            installation->objectId().empty() && t.movedAside(push::Installation::kFileName)};
         }},
        {"GraphReply",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             t.serve("/me/feed", 200, R"({"id": "10_20", "deep": )" + filler(depth, 1) + "}");
             fnd::Settings::shared().set("social.host", t.server.host());
             // The token has to be stored first: the session is then expected to open from it
             // without showing a login page.
             EXPECT_TRUE(social::storeToken({"T", 0, {"publish_actions"}}));
             const auto session = social::Session::activeSession();
             EXPECT_TRUE(session->openWithoutLoginUI());
             bool answered = false;
             Outcome outcome;
             // The callback writes to locals by reference, so the run loop below has to wait for
             // the answer before this frame is left.
             social::GraphRequest::start(*session, "me/feed", {}, "POST", [&](const nlohmann::json& result, const auto& error) {
                 answered = true;
                 // The error is tested first because value() throws on a json null, which is what
                 // a refused reply passes as its result.
                 outcome = {!error && result.value("id", "") == "10_20", error.has_value() && result.is_null()};
             });
             EXPECT_TRUE(loopback::runLoopUntil([&] { return answered; }));
             return outcome;
         }},
        {"GraphErrorReply",
         [](DeepJsonReadersTest&, std::size_t depth) {
             // No server is involved: the body goes straight to the function that turns a failed
             // reply into an error. The outer object and "error" are the two enclosing levels.
             const auto error = social::graphErrorFromReply(400, R"({"error": {"code": 190, "message": "m", "deep": )" +
                                                                     filler(depth, 2) + "}}");
             // This reader returns an error in both cases, so the message tells them apart: the
             // server's own "m" when the body was read, or a text made from the status alone when
             // it was not.
             return Outcome{error.message == "m" && error.code == 190,
                            error.message == "the social graph answered with status 400"};
         }},
        {"PushBackendReply",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             t.serve("/1/installations", 201, R"({"objectId": "inst-7", "deep": )" + filler(depth, 1) + "}");
             fnd::Settings::shared().set("backend.host", t.server.host());
             push::Backend::setApplicationId("app-id-1", servicetest::kClientKey);
             bool answered = false;
             Outcome outcome;
             push::Installation::currentInstallation()->saveInBackground([&](bool ok, const auto& error) {
                 answered = true;
                 // The new id is read back from the shared installation, which shows that the
                 // reply was applied and not merely received.
                 outcome = {ok && push::Installation::currentInstallation()->objectId() == "inst-7", !ok && error.has_value()};
             });
             EXPECT_TRUE(loopback::runLoopUntil([&] { return answered; }));
             return outcome;
         }},
        {"AdReply",
         [](DeepJsonReadersTest& t, std::size_t depth) {
             // A reply naming a picture that does not exist is a bad reply too, so the file must
             // be there for depth to be the only possible cause.
             AdPictures::writePicture(t.resources.path() / "images" / "ad_one.png");
             const auto result = ads::parseAdReply(
                 200, R"({"image": "ad_one.png", "clickUrl": "https://ads.example.net/c", "deep": )" + filler(depth, 1) + "}");
             // Null when the result is an ad. The description is compared as well as the kind
             // because BadReply covers many faults; "not JSON" shows that the text was turned down
             // while parsing.
             const auto* error = std::get_if<ads::AdError>(&result);
             return Outcome{std::holds_alternative<ads::AdContent>(result),
                            error && error->kind == ads::AdErrorKind::BadReply && error->description == "bad ad reply: not JSON"};
         }},
    };
    return all;
}

TEST_P(DeepJsonReadersTest, LoadsAtTheDepthLimitAndRefusesDeeperItsOwnWay)
{
    const auto& [reader, depth] = GetParam();
    const Outcome outcome = reader.read(*this, depth);
    if (depth <= kLimit) {
        EXPECT_TRUE(outcome.loaded);
    } else {
        EXPECT_FALSE(outcome.loaded);
        EXPECT_TRUE(outcome.refusedItsOwnWay);
    }
    // Quoting a text of 1000 levels takes at least 1000 characters for the opening brackets alone,
    // so a line under 400 cannot contain it whole. The failure message is cut to the same length.
    for (const auto& line : logLines) EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
}

// Combine runs every reader at each depth. At 100000 levels, code that recursed once per level
// would be likely to exhaust the stack.
INSTANTIATE_TEST_SUITE_P(ReadersAndDepths, DeepJsonReadersTest,
                         testing::Combine(testing::ValuesIn(readers()), testing::Values(kLimit, 1000, 100000)),
                         [](const testing::TestParamInfo<std::tuple<Reader, std::size_t>>& c) {
                             // gtest wants unique names made of letters, digits and underscores.
                             // Reader names must therefore have no spaces, and the depth limit
                             // must differ from the other two depths.
                             return std::string(std::get<0>(c.param).name) + "_" + std::to_string(std::get<1>(c.param));
                         });

} // namespace
