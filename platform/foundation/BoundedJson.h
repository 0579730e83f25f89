#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace fnd {

// The deepest nesting of arrays and objects accepted in JSON that comes from outside the
// program (data and settings files, resources, service replies, launch options). Deeper values
// are refused while parsing, so nothing that walks a parsed value (dumping, flattening,
// comparing) can run out of stack.
inline constexpr int kMaxJsonDepth = 64;

// JSON text refused: malformed, holding a number beyond a double's range, or nested deeper
// than kMaxJsonDepth. The message never quotes the refused value beyond the parser's last token.
class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& message, std::optional<std::size_t> byte, bool tooDeep)
        : std::runtime_error(message), byte_(byte), tooDeep_(tooDeep)
    {
    }
    // Offset of the byte where a syntax error was found (none for a number out of range or a
    // value refused as too deep).
    std::optional<std::size_t> byte() const { return byte_; }
    bool tooDeep() const { return tooDeep_; }

private:
    std::optional<std::size_t> byte_;
    bool tooDeep_;
};

// Parses JSON text from outside the program; throws JsonError (and nothing else of the parser's)
// when it is malformed, holds a number out of range or is nested deeper than kMaxJsonDepth. Parsing does not recurse, whatever the depth of the text.
nlohmann::json parseJson(std::string_view text);

// The same for callers to whom any refusal means "no usable reply": none when refused. A
// value refused as too deep is logged in one line naming `source`.
std::optional<nlohmann::json> parseJsonOrNone(std::string_view text, std::string_view source);

} // namespace fnd
