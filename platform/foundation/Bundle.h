#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The application's resources: files by name and extension, strings tables and the property
// list. Resources are looked up in each resource folder in the order added, in the folder
// itself and in its subfolders "layouts", "images", "sounds" and "strings/en".
class Bundle {
public:
    static Bundle& main();

    // Adds a resource folder. Loads its "Info.json" and the strings tables under "strings/en"
    // when present; a malformed one throws ResourceError naming the file and the place in it.
    void addResourceDirectory(const std::filesystem::path& dir);
    const std::vector<std::filesystem::path>& resourceDirectories() const { return dirs_; }
    // Forgets every folder, table and property (tests).
    void reset();

    // Path of "name.ext", or none.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view ext) const;

    // Localized text by key from the table ("Localizable" when empty); `value` when missing.
    std::string localizedString(std::string_view key, std::string_view value = "", std::string_view table = "") const;

    // Property list (Info.json) values; empty text when missing.
    std::string infoString(std::string_view key) const;
    // "CFBundleName" of the property list.
    std::string bundleName() const { return infoString("CFBundleName"); }

private:
    void loadStringsTable(const std::filesystem::path& file);

    std::vector<std::filesystem::path> dirs_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    // Property list values as infoString gives them: texts as they are, other values as JSON.
    std::map<std::string, std::string, std::less<>> info_;
};

// Localized text of the default table with an empty default.
inline std::string localized(std::string_view key) { return Bundle::main().localizedString(key); }

} // namespace fnd
