#include "platform/clients/social/AccessToken.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/DataFolderFile.h"

namespace social {

std::filesystem::path storedTokenFile() { return fnd::dataDirectory() / kStoredTokenFileName; }

std::optional<AccessToken> loadStoredToken()
{
    const auto file = storedTokenFile();
    // It holds a secret: a copy the group or others may read is narrowed to the user alone,
    // through the descriptor it is read from (never by its name, which a link could redirect).
    const auto text = ui::readWholeFile(file, {.narrowToOwner = true});
    if (!text) return std::nullopt;
    try {
        const auto json = fnd::parseJson(*text);
        AccessToken token;
        token.token = json.at("accessToken").get<std::string>();
        token.expirationDate = json.value("expirationDate", 0.0);
        token.permissions = json.value("permissions", std::vector<std::string>{});
        if (token.token.empty()) throw std::invalid_argument("the token is empty");
        return token;
    } catch (const std::exception&) {
        // The parser's message may quote the file, which holds a secret: it is not logged.
        ui::moveAside(file, "it holds no stored login");
        return std::nullopt;
    }
}

bool storeToken(const AccessToken& token)
{
    const nlohmann::json json = {
        {"accessToken", token.token}, {"expirationDate", token.expirationDate}, {"permissions", token.permissions}};
    return ui::writeFileAtomically(storedTokenFile(), json.dump());
}

void clearStoredToken()
{
    std::error_code error;
    std::filesystem::remove(storedTokenFile(), error);
    if (error) fnd::logf("Cannot remove the stored login %s: %s", storedTokenFile().string().c_str(), error.message().c_str());
}

} // namespace social
