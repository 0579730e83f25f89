/*
 * Formats a failed graph request's code, status and message as one log line.
 */
#include "platform/clients/social/GraphError.h"

namespace social {

std::string GraphError::description() const
{
    return "GraphError(code " + std::to_string(code) + ", status " + std::to_string(httpStatus) + "): " + message;
}

} // namespace social
