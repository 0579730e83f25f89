#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace social {

// The device's own store of social-network accounts. The desktop keeps none, so the store
// finds no account and there are no credentials to renew.
class SystemAccountStore {
public:
    struct Account {
        std::string identifier;
    };
    enum class AccountType { Facebook };

    std::vector<Account> accountsWithAccountType(AccountType type) const;
    // Renews the account's credentials; the completion gets an error text or none.
    void renewCredentialsForAccount(const Account& account, std::function<void(const std::optional<std::string>& error)> completion);
};

} // namespace social
