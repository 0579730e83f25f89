/*
 * Writes small resource folders and checks what the bundle makes of them: texts by table, property
 * list values, paths of resources, and errors for files it cannot load. The bundle is
 * process-wide, so the fixture resets it around each test. Files have to be written before their
 * folder is added, because adding it is what reads them and reports a bad one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Bundle::main().reset(); }
    void TearDown() override { fnd::Bundle::main().reset(); }

    // Expects adding the folder to fail with a message naming `file` and `place`.
    void expectLoadError(const std::filesystem::path& file, const std::string& place)
    {
        try {
            fnd::Bundle::main().addResourceDirectory(dir.path());
            FAIL() << "no error for " << file;
        } catch (const fnd::ResourceError& error) {
            EXPECT_EQ(error.file(), file.string());
            // Looks for a part of the message only, so its other wording may change.
            EXPECT_NE(std::string(error.what()).find(place), std::string::npos) << error.what();
        }
    }

    TempDir dir;
};

TEST_F(BundleTest, LooksUpTextsByTableWithDefaults)
{
    // The file name without its ending is the table name. Both tables hold the key Play, which
    // shows that they are kept apart.
    dir.write("strings/en/Localizable.json", R"({"Play": "Play now", "Empty": ""})");
    dir.write("strings/en/Utilities.json", R"({"Play": "Utility text", "Only here": "u"})");
    auto& bundle = fnd::Bundle::main();
    bundle.addResourceDirectory(dir.path());

    EXPECT_EQ(bundle.localizedString("Play"), "Play now");
    EXPECT_EQ(bundle.localizedString("Play", "x", "Localizable"), "Play now");
    EXPECT_EQ(bundle.localizedString("Play", "", "Utilities"), "Utility text");
    EXPECT_EQ(bundle.localizedString("Only here", "", "Utilities"), "u");
    EXPECT_EQ(bundle.localizedString("Only here"), ""); // not in the default table
    EXPECT_EQ(bundle.localizedString("Missing", "given default"), "given default");
    // An unknown table is treated like a missing key: the given default comes back and nothing is
    // thrown.
    EXPECT_EQ(bundle.localizedString("Missing", "", "NoSuchTable"), "");
    EXPECT_EQ(bundle.localizedString("Empty", "default"), ""); // stored empty text is still found
    EXPECT_EQ(fnd::localized("Play"), "Play now");
}

TEST_F(BundleTest, ReadsPropertyListAndFindsResourcesInSubfolders)
{
    dir.write("Info.json", R"({"CFBundleName": "Game", "Count": 3})");
    dir.write("images/tile.png", "png");
    dir.write("layouts/Main.json", "{}");
    auto& bundle = fnd::Bundle::main();
    bundle.addResourceDirectory(dir.path());

    EXPECT_EQ(bundle.bundleName(), "Game");
    // Count is stored as a number and comes back as text.
    EXPECT_EQ(bundle.infoString("Count"), "3");
    EXPECT_EQ(bundle.infoString("Missing"), "");
    // The caller gives no subfolder; the name and the ending must both match, so tile with jpg
    // finds nothing.
    EXPECT_EQ(bundle.pathForResource("tile", "png"), dir.path() / "images/tile.png");
    EXPECT_EQ(bundle.pathForResource("Main", "json"), dir.path() / "layouts/Main.json");
    EXPECT_FALSE(bundle.pathForResource("tile", "jpg"));
}

TEST_F(BundleTest, MalformedStringsTableNamesFileAndLine)
{
    // The colon is missing between "c" and "d", on the third line.
    const auto file = dir.write("strings/en/Utilities.json", "{\n  \"a\": \"b\",\n  \"c\" \"d\"\n}");
    expectLoadError(file, "line 3");
}

TEST_F(BundleTest, StringsTableWithNonTextValueNamesTheKey)
{
    // This is valid JSON with a value of the wrong type, so the message names the key instead of a
    // line.
    const auto file = dir.write("strings/en/Localizable.json", R"({"a": 1})");
    expectLoadError(file, "\"a\"");
}

TEST_F(BundleTest, MalformedPropertyListNamesFileAndLine)
{
    const auto file = dir.write("Info.json", "{\n\n  \"CFBundleName\": \"x\"\n  \"Other\": 1\n}");
    expectLoadError(file, "line 4");
}

TEST_F(BundleTest, ShippedResourcesLoad)
{
    auto& bundle = fnd::Bundle::main();
    // The macro must expand to a string literal, because it is joined with the text after it at
    // compile time.
    bundle.addResourceDirectory(TAVRO_SOURCE_DIR "/resources");
    EXPECT_EQ(bundle.bundleName(), "TAVRO Lite");
    EXPECT_FALSE(bundle.infoString("FacebookClientPermissions").empty());
}

} // namespace
