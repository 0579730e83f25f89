/*
 * Finds resource files, property list values and localized texts in the directories added to it.
 * Adding a directory reads its property list and strings tables at once, while resource files are
 * looked up on disk at each call. Precedence differs: for files the directory added first wins,
 * for property list values and texts the one added last.
 */
#include "platform/foundation/Bundle.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonFile.h"
#include "platform/foundation/ResourceError.h"

namespace fnd {

namespace {
// Searched in this order within a directory; the empty name is the directory itself.
constexpr const char* kSubfolders[] = {"", "layouts", "images", "sounds", "strings/en"};
constexpr std::string_view kDefaultTable = "Localizable";
} // namespace

Bundle& Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

void Bundle::addResourceDirectory(const std::filesystem::path& dir)
{
    dirs_.push_back(dir);
    if (const auto info = dir / "Info.json"; std::filesystem::exists(info)) {
        nlohmann::json parsed = readJsonFile(info);
        if (!parsed.is_object()) throw ResourceError(info.string(), "", "the property list must be a JSON object");
        // A value that is not a string is kept as its JSON text: the number 3 becomes "3", true
        // becomes "true".
        for (auto& [key, value] : parsed.items()) info_[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    const auto strings = dir / "strings" / "en";
    if (std::filesystem::is_directory(strings)) {
        for (const auto& entry : std::filesystem::directory_iterator(strings)) {
            if (entry.path().extension() == ".json") loadStringsTable(entry.path());
        }
    }
}

void Bundle::loadStringsTable(const std::filesystem::path& file)
{
    nlohmann::json parsed = readJsonFile(file);
    if (!parsed.is_object()) throw ResourceError(file.string(), "", "a strings table must be a JSON object");
    // The file's stem names the table, so "Localizable.json" fills the default one. An existing
    // table is added to, with equal keys replaced.
    auto& table = tables_[file.stem().string()];
    for (auto& [key, value] : parsed.items()) {
        if (!value.is_string()) throw ResourceError(file.string(), "key \"" + key + "\"", "the text must be a string");
        table[key] = value.get<std::string>();
    }
}

void Bundle::reset()
{
    dirs_.clear();
    tables_.clear();
    info_.clear();
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view ext) const
{
    std::string file(name);
    if (!ext.empty()) file += "." + std::string(ext);
    // All subfolders of one directory are tried before the next directory. For name "logo" and
    // extension "png", "logo.png" is tried first, then "layouts/logo.png".
    for (const auto& dir : dirs_) {
        for (const char* sub : kSubfolders) {
            auto candidate = dir / sub / file;
            if (std::filesystem::is_regular_file(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value, std::string_view table) const
{
    // A missing table and a missing key both end in the caller's fallback `value`.
    const auto t = tables_.find(table.empty() ? kDefaultTable : table);
    if (t != tables_.end()) {
        if (auto it = t->second.find(key); it != t->second.end()) return it->second;
    }
    return std::string(value);
}

std::string Bundle::infoString(std::string_view key) const
{
    auto it = info_.find(key);
    // A missing key reads as empty; for the application id, `login::start` then refuses to open a
    // page.
    if (it == info_.end()) return {};
    return it->second;
}

} // namespace fnd
