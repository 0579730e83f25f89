#include "platform/foundation/BoundedJson.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"

namespace fnd {

namespace {

const std::string& tooDeepMessage()
{
    static const std::string message = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return message;
}

// Thrown out of the parser's callback to stop it at the first array or object too deep.
struct TooDeep {};

} // namespace

nlohmann::json parseJson(std::string_view text)
{
    // The parser keeps its own stack of open values (it does not recurse) and tells the
    // callback the depth of each array or object it opens: 0 for the outermost one.
    const auto limit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limit);
    } catch (const TooDeep&) {
        throw JsonError(tooDeepMessage(), std::nullopt, true);
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonError(error.what(), error.byte, false);
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double ("1e999") is refused as out of range.
        throw JsonError(error.what(), std::nullopt, false);
    }
}

std::optional<nlohmann::json> parseJsonOrNone(std::string_view text, std::string_view source)
{
    try {
        return parseJson(text);
    } catch (const JsonError& error) {
        if (error.tooDeep())
            logf("%.*s refused: %s", static_cast<int>(source.size()), source.data(), error.what());
        return std::nullopt;
    }
}

} // namespace fnd
