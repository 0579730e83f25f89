/*
 * Reads a file within the given limits, parses it and turns failures of either step into a
 * ResourceError with the file's name and, where the parser gives a position, the place in the
 * text.
 */
#include "platform/foundation/JsonFile.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/ResourceError.h"

namespace fnd {

namespace {
// Line and column of a byte offset, for messages a person can act on.
std::string placeOf(const std::string& text, std::size_t offset)
{
    // Both count from 1, and columns count bytes, so a two-byte character advances the column by
    // two.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
} // namespace

nlohmann::json readJsonFile(const std::filesystem::path& file, const FileReadOptions& options)
{
    FileRead read = readRegularFile(file, options);
    if (!read.ok()) throw ResourceError(file.string(), "", read.outcome == FileReadOutcome::Missing ? "cannot be read" : read.problem());
    const std::string text = std::move(read.text);
    try {
        return parseJson(text);
    } catch (const JsonError& error) {
        if (!error.byte()) throw ResourceError(file.string(), "", error.what());
        std::string what = error.what();
        if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
        // The parser's position counts from 1 and placeOf takes an offset from 0: byte 3 becomes
        // offset 2, and 0 stays 0.
        throw ResourceError(file.string(), placeOf(text, *error.byte() > 0 ? *error.byte() - 1 : 0), what);
    }
}

} // namespace fnd
