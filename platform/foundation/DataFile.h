#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Reading and writing the files the program keeps: the data folder is the player's alone, so
// nothing in it is followed through a symbolic link and every kept file is replaced whole.

// What opening and reading one file found.
enum class FileReadOutcome {
    Read,       // `text` holds the whole file
    Missing,    // no such file
    Link,       // a symbolic link (only when links are not followed)
    NotRegular, // a folder, FIFO, device or socket: never read, so nothing blocks or runs forever
    TooLarge,   // larger than the limit
    Failed,     // could not be opened or read; `error` holds errno (EACCES for a file without read permission)
};

struct FileRead {
    FileReadOutcome outcome = FileReadOutcome::Missing;
    std::string text;
    int error = 0;

    bool ok() const { return outcome == FileReadOutcome::Read; }
    // Why the file was not read, for log lines and error messages ("it is a symbolic link").
    std::string problem() const;
};

struct FileReadOptions {
    bool followLinks = false;
    std::size_t limit = 64u << 20;
    // A file that the group or others may read or write is narrowed to its owner through the
    // open descriptor (logged), before it is read.
    bool narrowToOwner = false;
};

// Opens without blocking (a FIFO never stalls the caller), checks on the open descriptor that
// it is a regular file within the limit, then reads it whole.
FileRead readRegularFile(const std::filesystem::path& file, const FileReadOptions& options = {});

// Replaces `file` durably: a new temporary file in the same folder with a unique name (see
// isTemporaryFileName), created exclusively and never through a link, readable by the user
// only, written, flushed to disk, renamed over `file`, then the folder flushed. A process
// killed at any moment leaves the old or the new content. None on success, else the problem.
std::optional<std::string> writeFileDurably(const std::filesystem::path& file, std::string_view content);

// Renames an unusable file aside ("<name>.unreadable", then "<name>.unreadable-2", ...), never
// deleting it, and logs that it did. Returns the new path, or an empty one when renaming failed.
std::filesystem::path moveFileAside(const std::filesystem::path& file, std::string_view reason);

// ".<name>.tmp-XXXXXX": the temporary files writeFileDurably makes. Also true for the names
// that earlier versions used ("<name>.tmp", "<name>.tmp-XXXXXX").
bool isTemporaryFileName(std::string_view name);

// Removes the temporary files a killed process left in `dir` (regular files only; links are
// removed, never followed). Called at start while holding the data folder's lock, so no other
// copy is writing them. Returns how many were removed.
int removeLeftoverTemporaryFiles(const std::filesystem::path& dir);

} // namespace fnd
