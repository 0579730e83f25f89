/*
 * Runs a login through the browser and recognises its return. `start` makes a random state, writes
 * it with the asked permissions to the pending file and opens the page built by `dialogURL`. When
 * a URL comes back, `read` checks its scheme, takes its form values apart and compares the state
 * with the file's. The file links the two halves, so a return can be matched even after the
 * application was restarted in between.
 */
#include "platform/clients/social/LoginDialog.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ServiceAddress.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataFolderFile.h"

namespace social {

namespace {

constexpr std::size_t kStateBytes = 16;

// One file serves all logins, so a new start replaces the state of an earlier one that has not
// returned.
std::filesystem::path pendingFile() { return fnd::dataDirectory() / login::kPendingFileName; }

std::string lowered(std::string text)
{
    // The lambda takes an unsigned char because `tolower` is undefined for negative values, which
    // a plain char can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" and "+" of a form value decoded; a broken escape is kept as it stands.
std::string decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Both digits must lie inside the text: a final "%4" is copied unchanged.
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // For "%2F" this is 2 * 16 + 15 = 47, the character '/'.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at '&' and at the first '=' before decoding, so an escaped "%26" stays within its value.
// A pair without '=' is skipped and a repeated name keeps its last value: "state=ab&x&state=cd"
// yields just state "cd".
std::map<std::string, std::string> formValues(std::string_view text)
{
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos) values[decoded(pair.substr(0, eq))] = decoded(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return values;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

struct Pending {
    std::string state;
    std::vector<std::string> permissions;
};

// Gives the pending login, or none when the file is missing or unusable.
std::optional<Pending> takePending()
{
    const auto file = pendingFile();
    const auto text = ui::readWholeFile(file);
    if (!text) return std::nullopt;
    std::error_code error;
    // The file goes before its text is parsed, so a broken one does not stay either. With the
    // error code, a failed removal does not throw.
    std::filesystem::remove(file, error);
    try {
        const auto json = fnd::parseJson(*text);
        // A missing or non-text state throws and ends as none, while missing permissions merely
        // give an empty list.
        return Pending{json.at("state").get<std::string>(), json.value("permissions", std::vector<std::string>{})};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

const char* audienceName(DefaultAudience audience)
{
    switch (audience) {
    case DefaultAudience::OnlyMe: return "only_me";
    case DefaultAudience::Friends: return "friends";
    case DefaultAudience::Everyone: return "everyone";
    }
    // Reached for a value outside the enumerators, which the switch does not catch.
    return "everyone";
}

namespace login {

// `dialogURL` and `read` both build the return address from this, so the two cannot drift apart.
// Id "123" gives "fb123".
std::string returnScheme(const std::string& appID) { return "fb" + appID; }

std::string dialogURL(const std::string& appID, const std::vector<std::string>& permissions, DefaultAudience audience,
                      const std::string& state)
{
    const auto address = fnd::serviceAddress("social.host");
    if (!address.isOn()) {
        fnd::logf("No login to the social network: %s", address.problem.c_str());
        return {};
    }
    using fnd::percentEscaped;
    return address.base + "/dialog/oauth?client_id=" + percentEscaped(appID) +
           "&redirect_uri=" + percentEscaped(returnScheme(appID) + "://authorize") + "&response_type=token" +
           "&scope=" + percentEscaped(joined(permissions)) + "&default_audience=" + audienceName(audience) +
           "&state=" + percentEscaped(state);
}

bool start(const std::string& appID, const std::vector<std::string>& permissions, DefaultAudience audience)
{
    if (appID.empty()) {
        fnd::log("No login to the social network: the property list names no application id");
        return false;
    }
    // The order matters: the address comes first, so a network that is off leaves the pending file
    // alone, and the file is written before the page opens, because `read` needs it. If writing
    // fails, no page opens, as its return could not be matched.
    const std::string state = ui::hexText(ui::randomBytes(kStateBytes));
    const std::string url = dialogURL(appID, permissions, audience, state);
    if (url.empty()) return false;
    const nlohmann::json pending = {{"state", state}, {"permissions", permissions}};
    if (!ui::writeFileAtomically(pendingFile(), pending.dump())) return false;
    return ui::Application::shared().openURL(url);
}

Return read(const std::string& url, const std::string& appID, double now)
{
    if (appID.empty()) return {};
    const std::string prefix = returnScheme(appID) + "://authorize";
    if (url.size() < prefix.size() || lowered(url.substr(0, prefix.size())) != lowered(prefix)) return {};
    std::string_view rest = std::string_view(url).substr(prefix.size());
    // The name must end here, so "://authorized" is not taken for "://authorize". Returns up to
    // this point leave the pending file untouched.
    if (rest.empty() || (rest.front() != '#' && rest.front() != '?' && rest.front() != '/')) return {};
    if (rest.front() == '/') rest.remove_prefix(1);
    // The values come in the fragment, or in the query when there is no fragment.
    const auto hash = rest.find('#');
    std::string_view values = hash != std::string_view::npos ? rest.substr(hash + 1) : rest;
    if (hash == std::string_view::npos && !values.empty() && values.front() == '?') values.remove_prefix(1);
    // Looking up a missing name with `[]` gives an empty text, so below absent and empty count the
    // same.
    auto fields = formValues(values);

    const auto pending = takePending();
    // An empty state is refused outright; otherwise a missing one would equal an empty one in the
    // file.
    if (!pending || fields["state"].empty() || fields["state"] != pending->state) {
        fnd::log("A login return that this application did not ask for is ignored");
        return {};
    }
    Return answer;
    if (!fields["access_token"].empty()) {
        answer.kind = Return::Kind::Granted;
        answer.token.token = fields["access_token"];
        const std::string& expiresIn = fields["expires_in"];
        // Digits alone and at most ten of them keep `stod` from throwing. "3600" sets the expiry
        // to `now` + 3600, while "-5", "1e9" or "0" leaves the token's default date.
        const bool isCount = !expiresIn.empty() && expiresIn.size() <= 10 &&
                             std::all_of(expiresIn.begin(), expiresIn.end(), [](unsigned char c) { return std::isdigit(c); });
        if (isCount) {
            const double seconds = std::stod(expiresIn);
            if (seconds > 0) answer.token.expirationDate = now + seconds;
        }
        // These are the permissions asked for at the start; the URL is not consulted for what was
        // granted.
        answer.token.permissions = pending->permissions;
        return answer;
    }
    answer.kind = Return::Kind::Refused;
    answer.error = !fields["error_description"].empty() ? fields["error_description"]
                   : !fields["error"].empty()           ? fields["error"]
                                                        : "the login page gave no token";
    return answer;
}

} // namespace login

} // namespace social
