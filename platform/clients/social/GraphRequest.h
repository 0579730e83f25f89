#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/clients/social/GraphError.h"

namespace fnd {
class URLConnection;
}

namespace social {

class Session;

// The parameters of a graph request: names and texts.
using GraphParameters = std::map<std::string, std::string>;
// The answer of a graph request: the reply's JSON object, or an error (then the result is null).
using GraphCompletion = std::function<void(const nlohmann::json& result, const std::optional<GraphError>& error)>;

// One request to the social graph on the host of the setting "social.host", made with the
// session's login (SOCIAL_GRAPH.md). The completion runs once, on the main thread: with the
// reply, or with an error when the session is closed, the social network is off, no reply came
// within 30 s or the reply is an error. It is held until it has run, also when the caller
// drops the request; `cancel` drops it without an answer. Main thread only.
class GraphRequest {
public:
    static constexpr double kTimeout = 30.0;

    static std::shared_ptr<GraphRequest> start(const Session& session, const std::string& graphPath,
                                               const GraphParameters& parameters, const std::string& httpMethod,
                                               GraphCompletion completion);
    void cancel();

    struct Receiver;

private:
    std::shared_ptr<Receiver> receiver_;
    std::shared_ptr<fnd::URLConnection> connection_;
};

} // namespace social
