/*
 * Turns a short ASCII text into digits and back. Encoding checks the text, replaces each character
 * by a code, exchanges bytes at drawn positions and writes the positions, then the codes; decoding
 * reads the positions first, maps the codes back and repeats the exchanges. Both share the pair
 * exchange, the count check and the process-wide `random()` state, which must be seeded before the
 * first draw. With two positions "w2" becomes the codes "1v", positions 1 and 0 turn them into
 * "v1", and the result is "0100118049".
 */
#include "util/Rezivedivevur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "util/RezivedivevurPrivate.h"
#include "util/SubstitutionTable.h"
#include "util/Utf16.h"

namespace {

// Keeps positions within 0 to 99, the two digits each is written with.
constexpr std::size_t kMaxTextLength = 100;

// srandom with the wall clock as an unsigned 32-bit whole number of seconds.
void seedFromClock()
{
    const double now = fnd::timeIntervalSinceReferenceDate();
    // The test comes before the cast because a double outside the 64-bit range has no defined
    // conversion; such a clock value seeds with 0.
    const auto seconds = std::isfinite(now) && std::fabs(now) < 9.0e18 ? static_cast<std::int64_t>(now) : 0;
    ::srandom(static_cast<std::uint32_t>(seconds));
}

void requireValidCount(std::int32_t count)
{
    // Positions are used in pairs, and a negative count would become a huge size in the callers'
    // casts.
    if (count < 0 || count % 2 != 0)
        throw std::invalid_argument("scrambler position count must be even and not negative: " + std::to_string(count));
}

bool isScanSpace(char16_t unit) { return unit == ' ' || (unit >= '\t' && unit <= '\r'); }
bool isDigit(char16_t unit) { return unit >= '0' && unit <= '9'; }

// Reads a field the way sscanf's "%0Wd" reads it: leading white space, then at most `width`
// characters of an optional sign and decimal digits. None when no digit follows.
std::optional<int> scanField(std::u16string_view field, std::size_t width)
{
    std::size_t pos = 0;
    while (pos < field.size() && isScanSpace(field[pos])) ++pos;
    // The width counts from after the white space; callers pass at most three characters, so the
    // value cannot overflow.
    const std::size_t end = std::min(field.size(), pos + width);
    bool negative = false;
    if (pos < end && (field[pos] == '+' || field[pos] == '-')) negative = field[pos++] == '-';
    if (pos >= end || !isDigit(field[pos])) return std::nullopt;
    int value = 0;
    while (pos < end && isDigit(field[pos])) value = value * 10 + (field[pos++] - '0');
    return negative ? -value : value;
}

void exchangeInPairs(std::string& buffer, const std::vector<std::size_t>& positions)
{
    // The positions drawn by the encoder are distinct, so no exchange touches another's bytes and
    // a second run undoes the first.
    for (std::size_t k = 0; k + 1 < positions.size(); k += 2) std::swap(buffer[positions[k]], buffer[positions[k + 1]]);
}

} // namespace

namespace Rezivedivevur_ {

std::string _animateIn(std::string_view text, std::int32_t count)
{
    requireValidCount(count);
    const auto units = Utf16::fromUtf8(text);
    if (!units) throw std::invalid_argument("scrambler text is not UTF-8");
    if (units->size() > kMaxTextLength) throw std::invalid_argument("scrambler text is longer than 100 characters");
    // With fewer characters than positions the drawing loop below would never find enough distinct
    // ones.
    if (units->size() < static_cast<std::size_t>(count))
        throw std::invalid_argument("scrambler text is shorter than its position count");
    for (const char16_t unit : *units) {
        if (unit > 127) throw std::invalid_argument("scrambler text is not ASCII");
    }

    // Seeding precedes the substitution, since code choice and positions draw from one sequence.
    seedFromClock();
    std::string buffer;
    buffer.reserve(units->size());
    for (const char16_t unit : *units)
        buffer += static_cast<char>(RezivedivevurPrivate_::_animateInChar(static_cast<signed char>(unit)));

    // Distinct positions, drawn one after the other; a repeat is drawn again.
    std::vector<std::size_t> positions;
    positions.reserve(static_cast<std::size_t>(count));
    while (positions.size() < static_cast<std::size_t>(count)) {
        const auto drawn = static_cast<std::size_t>(::random()) % buffer.size();
        if (std::find(positions.begin(), positions.end(), drawn) == positions.end()) positions.push_back(drawn);
    }
    exchangeInPairs(buffer, positions);

    std::string scrambled;
    scrambled.reserve(2 * positions.size() + 3 * buffer.size());
    char field[8];
    for (const std::size_t position : positions) {
        std::snprintf(field, sizeof field, "%02d", static_cast<int>(position));
        scrambled += field;
    }
    for (const char byte : buffer) {
        std::snprintf(field, sizeof field, "%03d", static_cast<int>(static_cast<signed char>(byte)));
        scrambled += field;
    }
    return scrambled;
}

} // namespace Rezivedivevur_

namespace RezivedivevurPrivate_ {

signed char _animateInChar(signed char character)
{
    const std::string_view codes = SubstitutionTable::codesOf(character);
    if (codes.empty()) return character;
    // No draw here: an extra one would shift the later draws.
    if (codes.size() == 1) return static_cast<signed char>(codes[0]);
    return static_cast<signed char>(codes[static_cast<std::size_t>(::random()) % codes.size()]);
}

signed char _animateOutChar(signed char value) { return SubstitutionTable::characterOf(value); }

std::string _animateIn(std::string_view text) { return Rezivedivevur_::_animateIn(text, kRecordPositionCount); }

std::optional<std::string> _animateOut(std::string_view scrambled) { return _animateOut(scrambled, kRecordPositionCount); }

std::optional<std::string> _animateOut(std::string_view scrambled, std::int32_t count)
{
    requireValidCount(count);
    seedFromClock();
    const auto units = Utf16::fromUtf8(scrambled);
    if (!units) return std::nullopt;
    const std::u16string_view all(*units);
    const auto positionDigits = 2 * static_cast<std::size_t>(count);
    if (all.size() < positionDigits)
        throw RangeError("scrambled string of " + std::to_string(all.size()) + " characters is shorter than its " +
                         std::to_string(count) + " positions");

    const std::u16string_view rest = all.substr(positionDigits);
    // One or two characters left over after the last full group are dropped.
    const std::size_t length = rest.size() / 3;

    std::vector<std::size_t> positions;
    positions.reserve(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const auto position = scanField(all.substr(2 * k, 2), 2);
        // `length` bounds the unchecked indexing in the exchange.
        if (!position || *position < 0 || static_cast<std::size_t>(*position) >= length) return std::nullopt;
        positions.push_back(static_cast<std::size_t>(*position));
    }

    std::string buffer(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // An unreadable group becomes byte 0xFF, which is no code and never valid UTF-8, so the
        // final check rejects the text.
        const int code = scanField(rest.substr(3 * i, 3), 3).value_or(-1);
        buffer[i] = static_cast<char>(_animateOutChar(static_cast<signed char>(code & 0xFF)));
    }
    // The exchanges work on the mapped characters just as they did on the codes, for the mapping
    // moves no byte.
    exchangeInPairs(buffer, positions);

    if (!Utf16::isValidUtf8(buffer)) return std::nullopt;
    return buffer;
}

} // namespace RezivedivevurPrivate_
