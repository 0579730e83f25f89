#pragma once

#include <string>

namespace social {

// Why a graph request failed, with what the player should be told, if anything.
struct GraphError {
    // The social graph's error code (SOCIAL_GRAPH.md), or 0 when no reply came.
    long code = 0;
    // The HTTP status of the reply, or 0 when none came.
    long httpStatus = 0;
    // What went wrong, for the log.
    std::string message;
    // Whether the player is to be told, and in which words.
    bool shouldNotifyUser = false;
    std::string userMessage;

    // One line for the log: "GraphError(code C, status S): message".
    std::string description() const;
};

// The graph's error code of an access token that is no longer good.
inline constexpr long kInvalidTokenCode = 190;

} // namespace social
