/*
 * Keeps a set of keyed values as one JSON object in memory, backed by a file in the data
 * directory. Reads and changes first make sure the file has been loaded, either by an explicit
 * open or on first use, and the typed getters convert whatever kind of value is stored. Changes
 * reach the disk only through synchronize. A file that cannot be read as a JSON object is renamed
 * out of the way and the store starts empty; if the rename fails, saving is blocked so that the
 * file stays untouched.
 */
#include "platform/foundation/UserDefaults.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFile.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ResourceError.h"

namespace fnd {

namespace {
constexpr const char* kFileName = "defaults.json";

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r' || text.front() == '\f' || text.front() == '\v'))
        text.remove_prefix(1);
    return text;
}

long clampToLong(double value)
{
    // NaN and both infinities give 0, not a limit.
    if (!std::isfinite(value)) return 0;
    // On a 64-bit long, LONG_MAX rounds up to 2^63 as a double, so equality must clamp too:
    // casting 2^63 to long is undefined.
    if (value >= static_cast<double>(LONG_MAX)) return LONG_MAX;
    if (value <= static_cast<double>(LONG_MIN)) return LONG_MIN;
    return static_cast<long>(std::trunc(value));
}

// Leading decimal whole number of a text (blanks and one sign allowed before it), 0 when none.
long leadingInteger(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned long magnitude = 0;
    // The sign is already off, since from_chars takes no "+" and no "-" for an unsigned type.
    // Parsing stops at the first other character, so "12abc" gives 12 and "3.9" gives 3.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (end == text.data()) return 0;
    // The negative side reaches one further, so the magnitude of LONG_MIN still fits.
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    if (error == std::errc::result_out_of_range || magnitude > limit) return negative ? LONG_MIN : LONG_MAX;
    // Negated while unsigned, because negating the magnitude of LONG_MIN as a long would overflow.
    return negative ? static_cast<long>(0 - magnitude) : static_cast<long>(magnitude);
}

// Leading decimal number of a text, 0 when none.
double leadingNumber(std::string_view text)
{
    text = skipBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number outside the range of double, such as "1e999", gives 0 here, whereas leadingInteger
    // clamps.
    if (end == text.data() || error != std::errc()) return 0;
    return value;
}

// Gives the shortest text that reads back as the same double: 0.1 becomes "0.1" and 2.0 becomes
// "2".
std::string numberText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

UserDefaults::UserDefaults() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

// Loads at once, even when a store is already open, so changes not yet synchronized are dropped.
void UserDefaults::open(const std::filesystem::path& dataDir)
{
    file_ = dataDir / kFileName;
    opened_ = true;
    load();
}

// Const because the getters call it: the first read may have to load the file.
void UserDefaults::ensureOpen() const
{
    if (opened_) return;
    file_ = dataDirectory() / kFileName;
    opened_ = true;
    load();
}

void UserDefaults::load() const
{
    *values_ = nlohmann::json::object();
    // Reset on each load, so a failed move in one directory does not block saving after another is
    // opened.
    writable_ = true;
    std::error_code error;
    // Looks at the link itself, so a dangling link counts as present and is moved aside.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, error))) return; // a first run
    std::string problem;
    try {
        // A link is not followed: it is moved aside like a damaged file.
        nlohmann::json parsed = readJsonFile(file_, {.followLinks = false});
        // Valid JSON of another kind, such as "[1, 2]", takes the same way out as a damaged file.
        if (!parsed.is_object()) throw ResourceError(file_.string(), "", "the defaults must be a JSON object");
        *values_ = std::move(parsed);
        return;
    } catch (const std::exception& failure) {
        problem = failure.what();
    }
    moveAside(problem);
}

void UserDefaults::moveAside(const std::string& problem) const
{
    const long stamp = clampToLong(unixFromReference(clock().timeIntervalSinceReferenceDate()));
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(stamp);
    // Never replace an earlier copy that was moved aside.
    std::error_code error;
    // The first name has no counter; if it is taken, "-2" up to "-999" are tried.
    for (int n = 2; n < 1000 && std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    // The loop can also end with its last name taken, and a rename could then replace that file.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) {
        error = std::make_error_code(std::errc::file_exists);
    } else {
        // A successful rename clears whatever the existence checks left in the error code.
        std::filesystem::rename(file_, aside, error);
    }
    if (error) {
        // Left where it is and never overwritten: this run keeps its values in memory only.
        writable_ = false;
        log("UserDefaults: " + problem + "; could not move it aside (" + error.message() +
            "), starting empty without saving");
        return;
    }
    log("UserDefaults: " + problem + "; moved aside to " + aside.string() + ", starting empty");
}

long UserDefaults::integerForKey(std::string_view key) const
{
    const auto value = objectForKey(key);
    if (!value) return 0;
    // Tested before is_number_integer, which is also true for unsigned numbers; a value above
    // LONG_MAX is clamped rather than wrapped.
    if (value->is_number_unsigned()) {
        const auto number = value->get<unsigned long long>();
        return number > static_cast<unsigned long long>(LONG_MAX) ? LONG_MAX : static_cast<long>(number);
    }
    if (value->is_number_integer()) return value->get<long>();
    if (value->is_number_float()) return clampToLong(value->get<double>());
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_string()) return leadingInteger(value->get_ref<const std::string&>());
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) const
{
    const auto value = objectForKey(key);
    if (!value) return 0.0;
    if (value->is_number()) return value->get<double>();
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_string()) return leadingNumber(value->get_ref<const std::string&>());
    return 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    const auto value = objectForKey(key);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    // Unsigned goes first here too: 18446744073709551615 read as signed would print as "-1".
    if (value->is_number_unsigned()) return std::to_string(value->get<unsigned long long>());
    if (value->is_number_integer()) return std::to_string(value->get<long long>());
    if (value->is_number_float()) return numberText(value->get<double>());
    if (value->is_boolean()) return std::string(value->get<bool>() ? "1" : "0");
    // Arrays and objects have no text form and count as absent.
    return std::nullopt;
}

// Returns a copy, which later changes to the store do not affect. A null in the file reads as a
// missing key.
std::optional<nlohmann::json> UserDefaults::objectForKey(std::string_view key) const
{
    ensureOpen();
    const auto it = values_->find(key);
    if (it == values_->end() || it->is_null()) return std::nullopt;
    return *it;
}

void UserDefaults::setInteger(long value, std::string_view key) { setObject(value, key); }

void UserDefaults::setDouble(double value, std::string_view key) { setObject(value, key); }

void UserDefaults::setObject(nlohmann::json value, std::string_view key)
{
    // Loading must come before the change, or a later first load would wipe it out.
    ensureOpen();
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    (*values_)[std::string(key)] = std::move(value);
}

void UserDefaults::removeObjectForKey(std::string_view key)
{
    ensureOpen();
    if (const auto it = values_->find(key); it != values_->end()) values_->erase(it);
}

// Writes the whole object, not just the changes. On failure the values stay in memory, so a failed
// write can be tried again.
bool UserDefaults::synchronize()
{
    ensureOpen();
    if (!writable_) {
        log("UserDefaults: not saved: " + file_.string() + " could not be moved aside");
        return false;
    }
    // Texts that are not valid UTF-8 are written with replacement characters rather than failing.
    const std::string text = values_->dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (const auto problem = writeFileDurably(file_, text)) {
        log("UserDefaults: could not save " + file_.string() + ": " + *problem);
        return false;
    }
    return true;
}

// Hands out the live object, not a copy, so later changes and a new load show through the
// reference.
const nlohmann::json& UserDefaults::dictionaryRepresentation() const
{
    ensureOpen();
    return *values_;
}

} // namespace fnd
