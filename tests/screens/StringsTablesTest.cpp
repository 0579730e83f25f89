/*
 * Compares the list of text keys below with the string tables in both directions. One test looks
 * each listed key up and reduces its text to a short signature of format conversions, which must
 * equal the signature in the list. The other reads the English table files and requires each entry
 * to be listed under that table. A new text therefore needs a table entry and a line in kKeys
 * together.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFile.h"
#include "tests/support/ShellTest.h"

namespace {

// The conversions of a format in order: "d" for a whole number, "f" for a floating-point one,
// "@" for a text; "%%" is no conversion.
std::string conversionsOf(const std::string& format)
{
    // Matches a percent sign, flags, a width, an optional precision as group 1 and the conversion
    // letter as group 2. So "%02d:%05.1f" gives "df". The letter must follow directly: a length
    // modifier is taken for the conversion itself, and "%ld" gives "l". A space is a flag, so "50%
    // done" counts as a "d", and a plain percent sign has to be written doubled.
    static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?([a-zA-Z@%]))");
    std::string out;
    for (auto it = std::sregex_iterator(format.begin(), format.end(), conversion); it != std::sregex_iterator(); ++it) {
        const char c = (*it)[2].str()[0];
        // A doubled percent is matched as a whole and then dropped, so its second half cannot
        // begin a conversion: "%%d" gives nothing.
        if (c == '%') continue;
        // Letters that take the same kind of argument are folded together, so a translator may
        // write i for d or g for f. Other letters are kept as they are.
        if (c == 'd' || c == 'i') out += 'd';
        else if (c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G') out += 'f';
        else out += c;
    }
    return out;
}

// One text the program looks up. The order of the conversions matters because arguments are filled
// in by position: "ddf" stands for two whole numbers followed by a floating-point one.
struct Key {
    const char* table; // "" for the default table
    const char* key;
    const char* conversions;
};

// Every text the program looks up, with the arguments its format is filled with.
const Key kKeys[] = {
    {"", "ApplicationTitle", ""},
    {"", "PlayButtonTitle", ""},
    {"", "ScoresButtonTitle", ""},
    {"", "AwardsButtonTitle", ""},
    {"", "MoreGamesTitle", ""},
    {"", "SocialDistroInstMsg", ""},
    {"", "SocialDistroMsg1", ""},
    {"", "SocialDistroMsg2", ""},
    {"", "SocialDistroMsg3", ""},
    {"", "SocialDistroBestScoreMsg", "d"},
    {"", "SocialDistroAddictedMsg", "d"},
    {"", "PlayMoreUnlockLabel", "d"},
    {"", "JustUnlockLabel", ""},
    {"", "FullGamePromoLabel", ""},
    {"", "FullVersionAlertTitle", ""},
    {"", "FullVersionButtonTitle", ""},
    {"", "ReadyLabel", ""},
    {"", "GoLabel", ""},
    {"", "TimeExtensionLabel", ""},
    {"", "TimeLabelFormat", "@"},
    {"", "TimeFormat1", "ddf"},
    {"", "TimeFormat2", "ddf"},
    {"", "Hint1", ""},
    {"", "Hint2", ""},
    {"", "NewBestScoreMsg", ""},
    {"", "GameoverReplayButton", ""},
    {"", "PromoCountdownLabel", "d"},
    {"", "PauseAlertTitle", ""},
    {"", "PauseAlertMessage", ""},
    {"", "PauseAlertMenuTitle", ""},
    {"", "PauseAlertResumeTitle", ""},
    {"", "HelpMessage1", ""},
    {"", "ThemeMainTitle", ""},
    {"", "Theme1Title", ""},
    {"", "Theme2Title", ""},
    {"", "Theme3Title", ""},
    {"", "Theme4Title", ""},
    {"", "ThemeUnlockLabel", "d"},
    {"", "TotalAwardsFormat", "d"},
    {"", "TotalTimePlayedFormat", "dd"},
    {"", "RetrieveOnlineScores", ""},
    {"", "SubmittingScore", ""},
    {"", "BestScoreTitle", ""},
    {"", "SubmitAlertTitle", ""},
    {"", "SubmitAlertMessageFormat", "d"},
    {"", "SubmitOK", ""},
    {"", "SubmitCancel", ""},
    {"", "SubmitZeroScoreMsg", ""},
    {"", "SubmitScoreSuccessMsg", ""},
    {"", "NetworkFailureTitle", ""},
    {"", "NetworkFailureMsg", ""},
    {"", "OKAlert", ""},
    {"", "DismissAlert", ""},
    {"Utilities", "appFinderAlertTitle", ""},
    {"Utilities", "appFinderAlertMessage", "@"},
    {"Utilities", "appFinderCancel", ""},
    {"Utilities", "appFinderOK", ""},
    {"Utilities", "appRatingTitle", "@"},
    {"Utilities", "appRatingMessage", ""},
    {"Utilities", "appRatingMaybeLaterButton", ""},
    {"Utilities", "appRatingNoThanksButton", ""},
    {"Utilities", "appRatingRateButton", ""},
    {"Utilities", "appRatingLoveItHateItMessage", "@"},
    {"Utilities", "appRatingHateItButton", ""},
    {"Utilities", "appRatingLoveItButton", ""},
};

class StringsTablesTest : public testsupport::ShellTest {};

TEST_F(StringsTablesTest, EveryKeyHasATextWhoseFormatTakesItsArguments)
{
    const auto& bundle = fnd::Bundle::main();
    // The checks do not end the loop, so one run names each key that is off. The signature must
    // match exactly, and a lost, added or swapped conversion fails.
    for (const Key& k : kKeys) {
        const std::string text = bundle.localizedString(k.key, "", k.table);
        EXPECT_FALSE(text.empty()) << k.key;
        EXPECT_EQ(conversionsOf(text), k.conversions) << k.key << ": \"" << text << '"';
    }
}

TEST_F(StringsTablesTest, EachTableHoldsOnlyItsOwnKeys)
{
    for (const char* table : {"Localizable", "Utilities"}) {
        // Read straight from the file, since a lookup by key could not reveal entries that nobody
        // asks for.
        const auto document = fnd::readJsonFile(resourcesDir / "strings" / "en" / (std::string(table) + ".json"));
        for (const auto& item : document.items()) {
            const std::string& key = item.key();
            // The list leaves the default table unnamed while its file is called Localizable, so
            // the name is put in before comparing. A key listed for Utilities but stored in
            // Localizable is reported as unknown.
            const bool known = std::any_of(std::begin(kKeys), std::end(kKeys), [&](const Key& k) {
                return k.key == key && (std::string(k.table).empty() ? "Localizable" : k.table) == std::string(table);
            });
            EXPECT_TRUE(known) << table << ": " << key;
        }
    }
}

} // namespace
