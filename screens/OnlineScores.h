#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screens {

// The two requests to the maker's online scores service and the reading of its reply. Plain
// HTTP GET on the host of the setting "web.host", path "/apps/OnlineScores/OnlineScores.aspx",
// the query written out literally, keys in a fixed order:
//   top list    ?app=Tavrel&action=top&count=50&uscore=BEST#top
//   submission  ?app=Tavrel&action=submit&data=DATA&user=USER
// DATA is the score data prefix and the scrambled "IDENTIFIER|BEST" (decimal digits only), USER
// the device name reduced to ASCII letters, digits and "_" (at most 30). Neither value needs
// percent-escaping; a character outside those sets would be escaped all the same, so no value
// can reach into the host, path or another key.
namespace OnlineScores {

inline constexpr const char* kHostSetting = "web.host";
inline constexpr const char* kPath = "/apps/OnlineScores/OnlineScores.aspx";
// The first four digits of every submission's data; agreed with the service, never changed.
inline constexpr const char* kScoreDataPrefix = "7351";
inline constexpr int kUserMaxLength = 30;
inline constexpr double kSubmitTimeLimit = 30.0;
// The reply by which the service refuses a score.
inline constexpr const char* kRefusal = "ERROR!!!";

// "http://HOST" and the path. A host setting that is not a host name or address with an
// optional port counts as empty (logged): the address then has no host and its request fails
// at once, as with the service off.
std::string serviceAddress();

// The top list's address for the best score of the moment.
std::string topListAddress(std::int32_t bestScore);

// The device identifier without its "-", "|" and the best score. None when the device has no
// identifier to give.
std::optional<std::string> scorePlainText(std::int32_t bestScore);
// The prefix and the plain text scrambled with the score position count. None when the text
// cannot be scrambled (not ASCII, too short or too long).
std::optional<std::string> scoreDataValue(std::string_view plainText);
// The device name reduced to ASCII letters, digits and "_", cut to at most 30 characters.
std::string scoreUserValue(std::string_view deviceName);
// The submission's address for the best score, from this device's identifier and name; none
// when no data value can be made.
std::optional<std::string> submissionAddress(std::int32_t bestScore);

// Whether a reply body accepts the score: anything but "ERROR!!!" once white space and line
// ends are trimmed from both ends. An empty body, or one of white space alone, is no reply.
bool isAcceptingReply(std::string_view body);

} // namespace OnlineScores

} // namespace screens
