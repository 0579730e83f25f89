/*
 * Keeps settings as one flat map from key to text and interprets the text only when it is read.
 * Files are flattened into a separate map and then written over the current values, as single
 * values are, so the layer applied last wins and callers must apply layers in rising precedence.
 * The typed readers return the caller's fallback for text they cannot read.
 */
#include "platform/foundation/Settings.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonFile.h"
#include "platform/foundation/ResourceError.h"

namespace fnd {

namespace {
using Values = std::map<std::string, std::string, std::less<>>;

// Text form of one setting; nested objects give keys joined with ".".
void flatten(const nlohmann::json& object, const std::string& prefix, const std::filesystem::path& file, Values& out)
{
    // {"web": {"host": "x"}} yields "web.host" = "x". An empty object adds no key, while a null or
    // an array is refused with its full joined key.
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object()) {
            flatten(value, key, file, out);
        } else if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            out[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            out[key] = value.dump();
        } else {
            throw ResourceError(file.string(), "key \"" + key + "\"",
                                "a setting must be a string, a number or a boolean, not " +
                                    std::string(value.type_name()));
        }
    }
}
} // namespace

Settings& Settings::shared()
{
    static Settings settings;
    return settings;
}

void Settings::mergeFile(const std::filesystem::path& file)
{
    const nlohmann::json parsed = readJsonFile(file);
    if (!parsed.is_object()) throw ResourceError(file.string(), "", "the settings must be a JSON object");
    // Checked in full before anything is merged, so a bad file changes nothing.
    Values incoming;
    flatten(parsed, "", file, incoming);
    // Overwrites key by key, so a file naming only "web.host" leaves other "web." keys as they
    // were.
    for (auto& [key, value] : incoming) values_[key] = std::move(value);
}

void Settings::set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

void Settings::reset() { values_.clear(); }

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Settings::string(std::string_view key, std::string_view fallback) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

long Settings::integer(std::string_view key, long fallback) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& text = it->second;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12px", "1.0" and a number too large for long all give the
    // fallback, while "-5" is read.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
    return value;
}

bool Settings::boolean(std::string_view key, bool fallback) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& text = it->second;
    if (text == "true" || text == "1" || text == "yes") return true;
    // A key present with empty text is false even when the fallback is true. Matching is
    // case-sensitive, so "True" gives the fallback.
    if (text == "false" || text == "0" || text == "no" || text.empty()) return false;
    return fallback;
}

} // namespace fnd
