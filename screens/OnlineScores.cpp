/*
 * Builds the addresses for the online scores service and judges its replies; sending is left to
 * the caller. A submission passes through `scorePlainText`, `scoreDataValue` and `queryValue` in
 * turn, and an empty optional from either of the first two ends it without an address. No state is
 * kept, and the host setting is read again for each address.
 */
#include "screens/OnlineScores.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/Log.h"
#include "platform/foundation/ServiceAddress.h"
#include "platform/ui/Device.h"
#include "util/AlphaNumeric.h"
#include "util/Rezivedivevur.h"
#include "util/Util.h"
#include "util/Utilities.h"

namespace screens::OnlineScores {

namespace {

constexpr const char* kTopListQuery = "?app=Tavrel&action=top&count=50&uscore=";
constexpr const char* kTopListFragment = "#top";
constexpr const char* kSubmitQuery = "?app=Tavrel&action=submit&data=";
constexpr const char* kUserKey = "&user=";

bool isQueryCharacter(char c)
{
    // Explicit ASCII ranges keep the answer independent of the locale.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A value as it stands in the query: unchanged when it holds only letters, digits and "_",
// as every value of ours does; any other byte percent-escaped.
std::string queryValue(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        if (isQueryCharacter(c)) {
            out += c;
            continue;
        }
        // A plain char may be signed, and a negative one would give a negative table index. The
        // two halves of the byte pick the hex digits: "|" is 0x7C and becomes "%7C".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

std::string serviceHost()
{
    const auto setting = fnd::readHostSetting(kHostSetting, "http", fnd::SchemeRule::ServiceScheme);
    return setting.origin ? setting.origin->hostAndPort() : std::string();
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

std::string serviceAddress() { return "http://" + serviceHost() + kPath; }

std::string topListAddress(std::int32_t bestScore)
{
    // The fragment must stay last, since anything after "#" is no longer part of the query.
    return serviceAddress() + kTopListQuery + std::to_string(bestScore) + kTopListFragment;
}

std::optional<std::string> scorePlainText(std::int32_t bestScore)
{
    auto identifier = Util::getUUID();
    if (!identifier) return std::nullopt;
    // `std::remove` only shifts the kept characters forward; `erase` then cuts the leftover tail.
    // An identifier "AB-12" with a score of 500 gives "AB12|500".
    identifier->erase(std::remove(identifier->begin(), identifier->end(), '-'), identifier->end());
    return *identifier + "|" + std::to_string(bestScore);
}

std::optional<std::string> scoreDataValue(std::string_view plainText)
{
    try {
        // Only `std::invalid_argument` is turned into an empty result; other exceptions reach the
        // caller.
        return std::string(kScoreDataPrefix) + Rezivedivevur_::_animateIn(plainText, Rezivedivevur_::kScorePositionCount);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string scoreUserValue(std::string_view deviceName)
{
    // Reduction comes before the cut, so the limit counts the characters that are kept.
    return Utilities::substringToIndexTolerant(AlphaNumeric::makeIntoAlphaNumeric(deviceName), kUserMaxLength);
}

std::optional<std::string> submissionAddress(std::int32_t bestScore)
{
    const auto plainText = scorePlainText(bestScore);
    if (!plainText) return std::nullopt;
    const auto data = scoreDataValue(*plainText);
    if (!data) return std::nullopt;
    const std::string user = scoreUserValue(ui::Device::current().name());
    return serviceAddress() + kSubmitQuery + queryValue(*data) + kUserKey + queryValue(user);
}

bool isAcceptingReply(std::string_view body)
{
    const auto first = std::find_if_not(body.begin(), body.end(), isBlank);
    // `base()` gives the position just past the last non-blank character: " OK\n" yields 1 and 3,
    // so two characters are compared. In an all-blank body `first` is the end and `last` the
    // beginning, which the next test rejects.
    const auto last = std::find_if_not(body.rbegin(), body.rend(), isBlank).base();
    if (first >= last) return false;
    // The whole trimmed text must equal the refusal: "ERROR!!!" with a line end is refused, but
    // with further words after it counts as accepted.
    return body.substr(static_cast<std::size_t>(first - body.begin()), static_cast<std::size_t>(last - first)) != kRefusal;
}

} // namespace screens::OnlineScores
