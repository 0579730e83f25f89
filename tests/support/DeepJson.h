#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

// `inner` wrapped in `depth` arrays: "[[[...inner...]]]" (depth 0 gives `inner` itself).
inline std::string nestedArrays(std::size_t depth, std::string_view inner = "1")
{
    std::string text(depth, '[');
    text += inner;
    text.append(depth, ']');
    return text;
}

// `inner` wrapped in `depth` objects of one member each: {"k":{"k":...inner...}}.
inline std::string nestedObjects(std::size_t depth, std::string_view inner = "1", std::string_view key = "k")
{
    const std::string open = "{\"" + std::string(key) + "\":";
    std::string text;
    text.reserve(depth * (open.size() + 1) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    text.append(depth, '}');
    return text;
}

} // namespace testsupport
