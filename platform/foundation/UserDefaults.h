#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fnd {

// The user defaults: one JSON file ("defaults.json") in the data folder. Values change in
// memory at once; `synchronize` writes the file atomically (temporary file, flush, rename),
// so a process killed at any moment leaves the old or the new content. A file that cannot
// be read is renamed aside (never deleted), logged once, and the store starts empty.
class UserDefaults {
public:
    static UserDefaults& standard();

    // Reads the store of a data folder (the data folder of Paths.h on first use otherwise).
    void open(const std::filesystem::path& dataDir);

    long integerForKey(std::string_view key) const;    // 0 when never stored
    double doubleForKey(std::string_view key) const;   // 0.0 when never stored
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<nlohmann::json> objectForKey(std::string_view key) const;

    void setInteger(long value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setObject(nlohmann::json value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Writes the store now. Returns false (and logs) when it cannot be written.
    bool synchronize();

    // Everything stored, as one JSON object (the driver's `defaults`).
    const nlohmann::json& dictionaryRepresentation() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void ensureOpen() const;

    mutable bool opened_ = false;
    mutable nlohmann::json values_ = nlohmann::json::object();
    mutable std::filesystem::path file_;
};

} // namespace fnd
