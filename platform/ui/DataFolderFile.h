#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/DataFile.h"

namespace ui {

// Small files the platform keeps in the data folder (device token, vendor identifier,
// scheduled notifications).

// Writes the file through fnd::writeFileDurably (a uniquely named temporary file in the same
// folder, written, flushed, renamed, the folder flushed), so a process killed at any moment
// leaves the old or the new content. Readable by the user only. Returns false, after a log
// line, when it cannot be written.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// The whole file, or none when it does not exist or cannot be read. Links are not followed: a
// symbolic link, or anything but a regular file, in its place is moved aside (logged) as a
// damaged file is. A file that cannot be read (no read permission) is logged once per file.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, const fnd::FileReadOptions& options = {});

// Renames an unusable file aside ("<name>.unreadable", then "<name>.unreadable-2", ...), never
// deleting it, and logs that it did. Returns the new path, or an empty one when renaming failed.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view reason);

// A value made once and kept in a file: the file's trimmed text when `isValid` accepts it,
// otherwise (a missing file, or an invalid, unreadable or linked one, which is moved aside) a new value from `make`,
// written to the file. None when a new value cannot be written.
std::optional<std::string> keptValue(const std::filesystem::path& file, const std::function<bool(std::string_view)>& isValid,
                                     const std::function<std::string()>& make);

// Bytes from the system's random source.
std::vector<std::uint8_t> randomBytes(std::size_t count);

// Lower-case hexadecimal text of bytes, and back (none for text that is not hexadecimal pairs).
std::string hexText(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> bytesFromHex(std::string_view text);

} // namespace ui
