// The bounded JSON parser on arbitrary text: it gives a value no deeper than the limit, the one
// the plain parser gives, or it refuses with JsonError (too deep, or text the plain parser
// refuses too: malformed, or a number out of range); nothing else may happen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"

namespace {

// Depth of a value (a scalar is 0, "[]" is 1), walked without recursion.
int depthOf(const nlohmann::json& value)
{
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *node) open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fnd::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool parsed = false;
    try {
        const auto value = fnd::parseJson(text);
        parsed = true;
        if (depthOf(value) > fnd::kMaxJsonDepth) __builtin_trap();
        if (!nlohmann::json::accept(text)) __builtin_trap();
        // What the program writes back reads as the same value.
        if (fnd::parseJson(value.dump()) != value) __builtin_trap();
    } catch (const fnd::JsonError& error) {
        if (error.tooDeep() && error.byte()) __builtin_trap();
        if (!error.tooDeep() && nlohmann::json::accept(text)) __builtin_trap();
    }
    if (fnd::parseJsonOrNone(text, "the fuzz input").has_value() != parsed) __builtin_trap();
    return 0;
}
