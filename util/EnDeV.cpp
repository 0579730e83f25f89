/*
 * Wraps a text with a version and its MD5, and unwraps it only when both agree. Encoding joins
 * checksum and text, scrambles them and puts the version in front; decoding undoes these steps in
 * reverse order and stops at the first check that fails.
 */
#include "util/EnDeV.h"

#include <vector>

#include "util/CheckSum.h"
#include "util/RezivedivevurPrivate.h"
#include "util/TextNumbers.h"

namespace {

constexpr int kVersion = 1;

// Every piece between separators, like the platform's componentsSeparatedByString:.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // A text without the separator, even an empty one, yields one piece.
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::string EnDeV::enData(std::string_view plain)
{
    std::string envelope = std::to_string(kVersion) + "^";
    // 32 checksum digits and "+" already exceed the 20 positions, so an empty record can be
    // scrambled; they leave 67 of the 100 characters.
    const std::string inner = CheckSum::md5sum(plain) + "+" + std::string(plain);
    envelope += RezivedivevurPrivate_::_animateIn(inner);
    return envelope;
}

std::optional<std::string> EnDeV::deData(std::optional<std::string_view> envelope)
{
    if (!envelope) return std::nullopt;
    const auto outer = split(*envelope, '^');
    if (outer.size() != 2) return std::nullopt;
    if (TextNumbers::intValue(outer[0]) != kVersion) return std::nullopt;

    const auto inner = RezivedivevurPrivate_::_animateOut(outer[1]);
    if (!inner) return std::nullopt;
    // The pieces are views into `inner`, which must outlive them.
    const auto pieces = split(*inner, '+');
    if (pieces.size() != 2) return std::nullopt;
    if (CheckSum::md5sum(pieces[1]) != pieces[0]) return std::nullopt;
    return std::string(pieces[1]);
}
