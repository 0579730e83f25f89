/*
 * Fills a localized format with one value. Text is put in by a small scanner here, numbers go
 * through LocalizedFormat, and a format the scanner cannot fill ends in a ResourceError carrying
 * the key.
 */
#include "game/GameTexts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "util/LocalizedFormat.h"

namespace game::texts {

namespace {

[[noreturn]] void reportBadFormat(std::string_view key, const std::string& problem)
{
    const auto file = fnd::Bundle::main().pathForResource("Localizable", "json");
    throw fnd::ResourceError(file ? file->string() : "Localizable strings table", "key \"" + std::string(key) + "\"",
                             problem);
}

} // namespace

std::string withText(std::string_view key, const std::string& text)
{
    const std::string format = fnd::localized(key);
    std::string out;
    bool filled = false;
    for (std::size_t pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != '%') {
            out += format[pos];
            continue;
        }
        // A '%' that ends the format gives '\0' here, which fits neither branch below and is
        // reported.
        const char next = pos + 1 < format.size() ? format[pos + 1] : '\0';
        if (next == '%') {
            out += '%';
        } else if (next == '@' && !filled) {
            out += text;
            filled = true;
        } else {
            reportBadFormat(key, "only one \"%@\" may be filled here");
        }
        // Skips the character after the '%', so "%%@" comes out as a plain "%@" and fills nothing.
        ++pos;
    }
    return out;
}

std::string withNumber(std::string_view key, int number) { return LocalizedFormat::format(key, {number}); }

} // namespace game::texts
