#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clients/social/GraphError.h"

namespace social {

// The error of a graph reply that is not a success: its status and body.
GraphError graphErrorFromReply(long httpStatus, const std::string& body);

// What a finished request answers: the reply's JSON object on a success status, otherwise
// (another status, or a body that is not a JSON object) a null result and the error.
struct GraphAnswer {
    nlohmann::json result;
    std::optional<GraphError> error;
};
GraphAnswer graphAnswerFromReply(long httpStatus, const std::string& body);

} // namespace social
