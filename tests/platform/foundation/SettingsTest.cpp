/*
 * Checks how settings layers combine in the shared fnd::Settings object, and how unusable files
 * are refused. The fixture points XDG_CONFIG_HOME at a temporary folder, so the user layer is
 * whatever a test writes under config/tavro-lite. Tests write JSON files, run them through
 * loadSettings or mergeFile, then read typed values back from the shared object. That object
 * outlives a single test, so the fixture resets it on both sides. Two parameterised suites cover
 * malformed JSON and paths that are unsuitable as settings files, and the last tests load the
 * settings that ship in the source tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/foundation/ResourceError.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SettingsLoader.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;

// Points the config folder at a temporary one for the test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes the variable. An unset variable leaves the optional empty, which TearDown must
        // tell apart from one set to an empty text.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
        // The folder is named but not created, so a test that writes nothing under config runs
        // without a user layer.
        setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        fnd::Settings::shared().reset();
    }
    void TearDown() override
    {
        // Restoring an unset variable as an empty string would not be the same state, hence the
        // separate unsetenv.
        if (oldConfig_) {
            setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        fnd::Settings::shared().reset();
    }

    // Built before SetUp and destroyed after TearDown, so the environment no longer points at the
    // folder when it is removed.
    TempDir dir;

private:
    std::optional<std::string> oldConfig_;
};

TEST_F(SettingsTest, LaterLayersWinKeyByKey)
{
    // Each key from a to e is set by one layer more than the key before it, so the value read back
    // names the last layer that set it. Key a occurs just here, while e occurs in all five layers.
    dir.write("res/settings.json", R"({"a": "resources", "b": "resources", "c": "resources", "d": "resources",
                                       "e": "resources"})");
    dir.write("config/tavro-lite/settings.json", R"({"b": "user", "c": "user", "d": "user", "e": "user"})");
    const auto first = dir.write("first.json", R"({"c": "first", "d": "first", "e": "first"})");
    const auto second = dir.write("second.json", R"({"d": "second", "e": "second"})");

    // The order of the file list counts: both files set d, and the later one must win. The
    // assignments come last and override even those files.
    fnd::loadSettings(dir.path() / "res", {first.string(), second.string()}, {"e=command=line", "f="});

    const auto& settings = fnd::Settings::shared();
    EXPECT_EQ(settings.string("a"), "resources");
    EXPECT_EQ(settings.string("b"), "user");
    EXPECT_EQ(settings.string("c"), "first");
    EXPECT_EQ(settings.string("d"), "second");
    EXPECT_EQ(settings.string("e"), "command=line"); // split at the first "="
    EXPECT_TRUE(settings.has("f"));
    // A key set to nothing is still set, so f gives the empty text while the absent g gives the
    // fallback.
    EXPECT_EQ(settings.string("f", "fallback"), "");
    EXPECT_FALSE(settings.has("g"));
    EXPECT_EQ(settings.string("g", "fallback"), "fallback");
}

TEST_F(SettingsTest, MissingOptionalLayersAreSkippedAndReloadStartsAfresh)
{
    // Set before the load to show that loadSettings drops earlier values instead of merging into
    // them.
    fnd::Settings::shared().set("stale", "1");
    // Neither the resources folder nor a user file exists here, and the load must still succeed
    // with the assignment alone.
    fnd::loadSettings(dir.path() / "nowhere", {}, {"x=1"});
    EXPECT_FALSE(fnd::Settings::shared().has("stale"));
    EXPECT_EQ(fnd::Settings::shared().integer("x"), 1);
}

TEST_F(SettingsTest, ValuesOfEachKindAndNestedKeys)
{
    // Nested objects are expected to become dotted keys: unitId inside admob inside ads is read as
    // ads.admob.unitId.
    const auto file = dir.write("s.json", R"({"text": "abc", "count": 42, "negative": -7, "ratio": 0.5,
                                             "on": true, "off": false, "ads": {"admob": {"unitId": "u1"}}})");
    auto& settings = fnd::Settings::shared();
    settings.mergeFile(file);
    // The same number can be read as text or as an integer.
    EXPECT_EQ(settings.string("count"), "42");
    EXPECT_EQ(settings.integer("count"), 42);
    EXPECT_EQ(settings.integer("negative"), -7);
    // 0.5 must give the fallback 9. A truncating read would give 0, which is why the fallback is a
    // number no rounding of 0.5 could yield.
    EXPECT_EQ(settings.integer("ratio", 9), 9); // not a whole number
    EXPECT_EQ(settings.integer("text", 9), 9);
    EXPECT_EQ(settings.integer("missing", 9), 9);
    EXPECT_TRUE(settings.boolean("on"));
    // The fallback is the opposite of the stored value, so a false here can come from the file
    // alone.
    EXPECT_FALSE(settings.boolean("off", true));
    EXPECT_TRUE(settings.boolean("text", true)); // unreadable: the fallback
    EXPECT_FALSE(settings.boolean("missing"));
    EXPECT_EQ(settings.string("ads.admob.unitId"), "u1");
}

struct BadFileCase {
    const char* name;
    const char* text;
    const char* where; // expected in the message besides the file name
};

// GoogleTest finds this through the argument's namespace and prints the case name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const BadFileCase& param, std::ostream* out) { *out << param.name; }

// GoogleTest accepts just letters, digits and underscores in parameter names, so "array value"
// becomes "array_value".
std::string caseName(const ::testing::TestParamInfo<BadFileCase>& param)
{
    std::string name = param.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

// Deriving from SettingsTest gives each case its own temporary folder and a freshly reset settings
// object.
class SettingsBadFileTest : public SettingsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SettingsBadFileTest, IsRejectedByNameAndChangesNothing)
{
    const auto& param = GetParam();
    const auto file = dir.write("bad.json", param.text);
    auto& settings = fnd::Settings::shared();
    // Merging must be all or nothing. The value set here has to survive, and "fine", which stands
    // before the fault in the files that are objects, must not appear. A merge that stored keys
    // while still reading would leave it behind.
    settings.set("good", "kept");
    try {
        settings.mergeFile(file);
        // FAIL records the failure and returns from the test, so the checks after the catch block
        // do not run in that case.
        FAIL() << "no error for " << param.name;
    } catch (const fnd::ResourceError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(param.where), std::string::npos) << message;
    }
    EXPECT_EQ(settings.string("good"), "kept");
    EXPECT_FALSE(settings.has("fine"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsBadFileTest,
                         ::testing::Values(BadFileCase{"syntax", "{\n  \"fine\": \"x\",\n  \"web.host\" \"\"\n}", "line 3"},
                                           BadFileCase{"array value", R"({"fine": "x", "list": [1, 2]})", "\"list\""},
                                           BadFileCase{"null value", R"({"fine": "x", "ads": {"host": null}})",
                                                       "\"ads.host\""},
                                           BadFileCase{"not an object", R"(["fine"])", "JSON object"},
                                           BadFileCase{"number out of range", R"({"fine": "x", "ads.refresh": 1e999})",
                                                       "number overflow"},
                                           BadFileCase{"one level deeper than the limit", R"({"fine": "x", "deep": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
                                                       "nested deeper than 64 levels"}),
                         caseName);

TEST_F(SettingsTest, LoaderNamesTheBadLayer)
{
    // A lone brace is an object cut short. The temporary folder itself serves as the resources
    // folder and has no settings.json at its top, so the user file is the one layer that can fail.
    dir.write("config/tavro-lite/settings.json", "{");
    try {
        fnd::loadSettings(dir.path(), {}, {});
        FAIL() << "a malformed user file was accepted";
    } catch (const fnd::ResourceError& error) {
        EXPECT_EQ(error.file(), (dir.path() / "config/tavro-lite/settings.json").string());
    }
    // Left in place, the broken user file could cause the errors expected below and hide a loader
    // that accepts their bad input.
    std::filesystem::remove(dir.path() / "config/tavro-lite/settings.json");

    // A file named by the caller must exist, unlike the resources and user layers, which may be
    // absent.
    EXPECT_THROW(fnd::loadSettings(dir.path(), {(dir.path() / "absent.json").string()}, {}), fnd::ResourceError);
    // The first text has no "=" to split at, and the second would give an empty key. The error
    // must quote the assignment so that the user can find it.
    for (const char* assignment : {"no-equals", "=value"}) {
        try {
            fnd::loadSettings(dir.path(), {}, {assignment});
            FAIL() << assignment;
        } catch (const fnd::ResourceError& error) {
            EXPECT_NE(std::string(error.what()).find(assignment), std::string::npos) << error.what();
        }
    }
}

struct NotAFileCase {
    // A plain function pointer is enough because the lambdas in the cases capture nothing.
    const char* name;
    // Makes the settings file under test in the temporary folder, returns its path.
    std::filesystem::path (*make)(const TempDir& dir);
    const char* problem;
};

void PrintTo(const NotAFileCase& param, std::ostream* out) { *out << param.name; }

class SettingsNotAFileTest : public SettingsTest, public ::testing::WithParamInterface<NotAFileCase> {};

// A FIFO would block the start and /dev/zero would be read forever: each stops the start at
// once, named as a malformed file is, as a settings file on the command line or as the user's.
TEST_P(SettingsNotAFileTest, IsRejectedByNameWithoutBeingRead)
{
    // Made once and used by both passes: first named directly in the file list, then reached
    // through a link as the user's file.
    const auto file = GetParam().make(dir);
    for (const bool userFile : {false, true}) {
        const auto config = dir.path() / "config" / "tavro-lite" / "settings.json";
        if (userFile) {
            std::filesystem::create_directories(config.parent_path());
            // The first pass runs before this link exists, and the second passes an empty file
            // list, so each error can come from just one layer.
            std::filesystem::create_symlink(file, config);
        }
        try {
            fnd::loadSettings(dir.path() / "res", userFile ? std::vector<std::string>{} : std::vector{file.string()}, {});
            FAIL() << "accepted " << file;
        } catch (const fnd::ResourceError& error) {
            // For the user's file the error must name the link in the config folder, not the
            // target it leads to.
            EXPECT_EQ(error.file(), (userFile ? config : file).string());
            EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
        }
    }
}

// The large file is well-formed JSON, so its size is the sole ground for refusing it: 1,048,576
// letters plus 11 characters around them make 1,048,587 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsNotAFileTest,
    ::testing::Values(NotAFileCase{"dev_zero", [](const TempDir&) { return std::filesystem::path("/dev/zero"); },
                                   "not a regular file"},
                      NotAFileCase{"fifo",
                                   [](const TempDir& d) {
                                       const auto fifo = d.path() / "fifo.json";
                                       // Thrown outside the test's try block, so a failed setup is
                                       // reported as such and is not taken for the expected
                                       // refusal.
                                       if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
                                       return fifo;
                                   },
                                   "not a regular file"},
                      NotAFileCase{"folder",
                                   [](const TempDir& d) {
                                       std::filesystem::create_directories(d.path() / "res");
                                       return d.path() / "res";
                                   },
                                   "not a regular file"},
                      NotAFileCase{"too_large",
                                   [](const TempDir& d) {
                                       return d.write("big.json", "{\"pad\": \"" + std::string(1u << 20, 'x') + "\"}");
                                   },
                                   "too large"}),
    [](const ::testing::TestParamInfo<NotAFileCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, ShippedFileLoadsWithEveryServiceHostAndId)
{
    // The fixture's empty config folder keeps the settings of whoever runs the test out of the
    // result.
    fnd::loadSettings(TAVRO_SOURCE_DIR "/resources", {}, {});
    const auto& settings = fnd::Settings::shared();
    for (const char* key : {"web.host", "msgcenter.host", "store.host", "store.search.host", "store.artist",
                            "store.id.full", "store.id.lite", "ads.iad.host", "ads.admob.host", "ads.greystripe.host",
                            "ads.mobfox.host", "ads.admob.unitId", "ads.mobfox.appId", "ads.greystripe.appId",
                            "ads.myads.exclude", "backend.host", "backend.applicationId", "backend.clientKey",
                            "social.host", "push.enabled"})
        EXPECT_TRUE(settings.has(key)) << key;
    EXPECT_TRUE(settings.boolean("push.enabled"));
}

// The shipped placeholders have the forms the services give their ids, so a real value drops in
// and the code that sends them sees what it will see in use.
TEST_F(SettingsTest, ShippedServiceIdsHaveTheirServicesForms)
{
    fnd::loadSettings(TAVRO_SOURCE_DIR "/resources", {}, {});
    const auto& settings = fnd::Settings::shared();
    const std::vector<std::pair<const char*, const char*>> forms = {
        {"ads.admob.unitId", "[0-9a-f]{15}"},
        {"ads.mobfox.appId", "[0-9a-fA-F]{32}"},
        {"backend.applicationId", "[A-Za-z0-9]{40}"},
        {"backend.clientKey", "[A-Za-z0-9]{40}"},
    };
    // regex_match must cover the whole value, so the counts are exact lengths: a unit id of 14 or
    // 16 digits fails the first form.
    for (const auto& [key, form] : forms)
        EXPECT_TRUE(std::regex_match(settings.string(key), std::regex(form))) << key << " = " << settings.string(key);
}

} // namespace
