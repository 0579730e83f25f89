#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace push {

// Why a call to the push backend failed.
struct BackendError {
    long httpStatus = 0; // 0 when no reply came
    std::string message;
};

// The push backend of the setting "backend.host" (PUSH_BACKEND.md), reached with this
// application's keys. The client key is a secret: it goes in a request header only and is
// never logged. Main thread only.
class Backend {
public:
    static constexpr double kTimeout = 30.0;

    // The application's keys; nothing reaches the backend before they are set.
    static void setApplicationId(std::string applicationId, std::string clientKey);
    static const std::string& applicationId();
    static bool hasKeys();
    // Forgets the keys (tests).
    static void reset();

    // POSTs the JSON object to the path and answers on the main thread, once: the reply's JSON
    // object, or an error (no keys, the backend off, no reply within 30 s, a status other than
    // 200 to 299, a reply that is not a JSON object). A failure without a connection answers on
    // the next turn of the loop.
    using Completion = std::function<void(const nlohmann::json& reply, const std::optional<BackendError>& error)>;
    static void post(const std::string& path, const nlohmann::json& body, Completion completion);
};

} // namespace push
