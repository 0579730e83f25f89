#pragma once

#include <optional>
#include <string>
#include <string_view>

// The codec of the stored player record. The envelope is the version "1", "^", then the
// scrambled form (record position count) of the record's MD5 text, "+" and the record. A
// value edited by hand, damaged or written by another version does not decode.
class EnDeV {
public:
    EnDeV() = delete;

    // The envelope of a plain text (at most 67 characters of digits, lower-case letters and
    // "|"; a "+" encodes but never decodes).
    static std::string enData(std::string_view plain);

    // The plain text of an envelope, or none when it is not a valid one. Throws
    // RezivedivevurPrivate_::RangeError when the body is shorter than its positions; the
    // record loader counts that as a failure too.
    static std::optional<std::string> deData(std::optional<std::string_view> envelope);
};
