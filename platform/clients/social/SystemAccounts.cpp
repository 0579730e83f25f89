/*
 * Stands in for an account store on a desktop without one: lookups are empty and renewals fail.
 */
#include "platform/clients/social/SystemAccounts.h"

#include "platform/foundation/RunLoop.h"

namespace social {

std::vector<SystemAccountStore::Account> SystemAccountStore::accountsWithAccountType(AccountType) const { return {}; }

void SystemAccountStore::renewCredentialsForAccount(const Account& account,
                                                    std::function<void(const std::optional<std::string>& error)> completion)
{
    const std::string error = "the desktop holds no account " + account.identifier;
    // Answered on the next turn, so the completion never runs inside the caller; the error text is
    // copied along.
    fnd::RunLoop::main().performNextTurn([completion = std::move(completion), error] {
        if (completion) completion(error);
    });
}

} // namespace social
