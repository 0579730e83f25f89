#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace fnd {

// The user defaults: one JSON file ("defaults.json") in the data folder. Values change in
// memory at once; `synchronize` writes the file atomically (temporary file, flush, rename),
// so a process killed at any moment leaves the old or the new content. A file that cannot
// be read, or a symbolic link in its place, is renamed aside (never deleted), logged once,
// and the store starts empty.
class UserDefaults {
public:
    static UserDefaults& standard();

    UserDefaults();
    ~UserDefaults();

    // Reads the store of a data folder (the data folder of Paths.h on first use otherwise).
    void open(const std::filesystem::path& dataDir);

    // 0 when never stored. A stored fractional number is truncated, a boolean gives 1 or 0,
    // a text is read up to its first non-digit ("12abc" gives 12), anything else gives 0.
    long integerForKey(std::string_view key) const;
    // 0.0 when never stored; a boolean gives 1 or 0, a text its leading number, else 0.
    double doubleForKey(std::string_view key) const;
    // A stored text, or the text of a stored number ("42", "0.5"; a boolean gives "1" or "0");
    // none for a key never stored or a value of another kind.
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<nlohmann::json> objectForKey(std::string_view key) const;

    void setInteger(long value, std::string_view key);
    void setDouble(double value, std::string_view key);
    // A null value removes the key.
    void setObject(nlohmann::json value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Writes the store now through writeFileDurably (DataFile.h): a new, uniquely named
    // temporary file in the same folder, flushed to disk, then renamed over "defaults.json". Returns false (and logs) when it cannot be written, and
    // also when an unreadable file could not be moved aside (it is never overwritten).
    bool synchronize();

    // Everything stored, as one JSON object (the driver's `defaults`).
    const nlohmann::json& dictionaryRepresentation() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void ensureOpen() const;
    void load() const;
    void moveAside(const std::string& problem) const;

    mutable bool opened_ = false;
    mutable bool writable_ = true;
    // Held apart so that this header names the JSON type only.
    const std::unique_ptr<nlohmann::json> values_;
    mutable std::filesystem::path file_;
};

} // namespace fnd
