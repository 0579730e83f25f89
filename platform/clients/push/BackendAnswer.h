#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clients/push/Backend.h"

namespace push {

// What a finished call answers, from the reply's status and body: its JSON object, or (a
// status other than 200 to 299, a body that is not a JSON object) a null reply and the error.
struct BackendAnswer {
    nlohmann::json reply;
    std::optional<BackendError> error;
};
BackendAnswer backendAnswerFromReply(long httpStatus, const std::string& body);

} // namespace push
