#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fnd {

// Hosts, store ids, ad ids and backend keys. Layers in rising precedence: the shipped
// "settings.json" of the resources, the user's file "settings.json" in the config folder,
// files given with --settings, and single values given with --setting KEY=VALUE.
// Keys are flat names such as "web.host" or "ads.admob.unitId"; a nested object in a file
// gives keys joined with ".". Values are kept as text (numbers as written, booleans as
// "true" or "false"). An empty host means the service is off.
class Settings {
public:
    static Settings& shared();

    // Merges a JSON object file over the current values; a malformed file or a value that
    // is not a string, number or boolean throws ResourceError naming the file and the key.
    void mergeFile(const std::filesystem::path& file);
    void set(std::string key, std::string value);
    void reset();

    bool has(std::string_view key) const;
    std::string string(std::string_view key, std::string_view fallback = "") const;
    // `fallback` when missing or not a whole decimal number.
    long integer(std::string_view key, long fallback = 0) const;
    // "true", "1", "yes" and "false", "0", "no", "" are read; `fallback` when missing or otherwise.
    bool boolean(std::string_view key, bool fallback = false) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace fnd
