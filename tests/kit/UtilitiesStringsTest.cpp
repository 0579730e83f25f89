/*
 * Checks how a string from the Utilities table takes its single text argument. The fixture writes
 * a small English table into a temporary folder and makes that folder the main bundle's resource
 * directory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/promo/UtilitiesStrings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "tests/support/TempDir.h"

namespace {

class UtilitiesStringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.write("strings/en/Utilities.json", R"({
            "plain": "Rate %@",
            "percent": "100%% from %@",
            "none": "No argument",
            "number": "%d more games",
            "twice": "%@ and %@",
            "cut": "Trailing %"
        })");
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(resources.path());
    }
    void TearDown() override { fnd::Bundle::main().reset(); }

    testsupport::TempDir resources;
};

TEST_F(UtilitiesStringsTest, FormatsTakeTheirOneTextAndRejectAnyOtherConversion)
{
    struct Case {
        const char* key;
        std::optional<std::string> result; // none: a resource error
    };
    // "100%% from %@" gives "100% from TAVRO Lite", as a doubled sign stands for one. An unknown
    // key gives empty text, not an error. A number conversion, a second %@ or a lone % at the end
    // is an error.
    const Case cases[] = {
        {"plain", "Rate TAVRO Lite"}, {"percent", "100% from TAVRO Lite"}, {"none", "No argument"},
        {"missing", ""},              {"number", std::nullopt},          {"twice", std::nullopt},
        {"cut", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.result) {
            EXPECT_EQ(kit::utilities::format(c.key, "TAVRO Lite"), *c.result);
            continue;
        }
        try {
            kit::utilities::format(c.key, "TAVRO Lite");
            // Reached only when format() returned normally. It records the failure without
            // throwing, so the loop goes on to the next key.
            ADD_FAILURE() << "no error";
        } catch (const fnd::ResourceError& error) {
            EXPECT_EQ(error.file(), (resources.path() / "strings" / "en" / "Utilities.json").string());
            EXPECT_EQ(error.where(), std::string("key \"") + c.key + "\"");
        }
    }
    // The unformatted lookup leaves the conversion in place.
    EXPECT_EQ(kit::utilities::text("plain"), "Rate %@");
}

} // namespace
