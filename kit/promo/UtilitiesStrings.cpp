/*
 * Looks up texts in one strings table and fills a single argument into them. A malformed pattern
 * ends in an exception that names the key, not in a half-filled text.
 */
#include "kit/promo/UtilitiesStrings.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"

namespace kit::utilities {

namespace {

constexpr std::string_view kTable = "Utilities";

[[noreturn]] void reject(std::string_view key, const std::string& problem)
{
    const auto file = fnd::Bundle::main().pathForResource(kTable, "json");
    throw fnd::ResourceError(file ? file->string() : std::string(kTable) + " strings table",
                             "key \"" + std::string(key) + "\"", problem);
}

} // namespace

std::string text(std::string_view key) { return fnd::Bundle::main().localizedString(key, "", kTable); }

std::string format(std::string_view key, std::string_view argument)
{
    const std::string pattern = text(key);
    std::string out;
    bool argumentUsed = false;
    // One pass over the pattern: "Rate %@, 100%%" with "Foo" gives "Rate Foo, 100%". The argument
    // is appended without being scanned, so a percent sign inside it stays as it is. A pattern
    // without "%@" simply leaves the argument out.
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        const char c = pattern[pos];
        if (c != '%') {
            out += c;
            continue;
        }
        // A percent sign at the very end gets '\0' as its partner and is therefore rejected
        // instead of read past the end.
        const char next = pos + 1 < pattern.size() ? pattern[pos + 1] : '\0';
        if (next == '%') {
            out += '%';
        } else if (next == '@') {
            if (argumentUsed) reject(key, "more than one \"%@\" for its one text");
            out += argument;
            argumentUsed = true;
        } else {
            // Positions are reported from 1: in "50% off" the sign has index 2 and is named as
            // character 3.
            reject(key, "a conversion other than \"%@\" at character " + std::to_string(pos + 1));
        }
        // Skips the second character of the pair, so the second sign of "%%" does not start a new
        // conversion.
        ++pos;
    }
    return out;
}

} // namespace kit::utilities
