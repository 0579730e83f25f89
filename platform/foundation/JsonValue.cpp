/*
 * Gives a heap-held JSON value the copy, move and comparison behaviour of a plain one, by passing
 * each operation on to the value behind the pointer.
 */
#include "platform/foundation/JsonValue.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace fnd {

JsonValue::JsonValue() : value_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(nlohmann::json&& value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}
JsonValue::JsonValue(const JsonValue& other) : JsonValue(*other) {}
// The moved-from value keeps a value of its own (null), as a moved-from json does.
JsonValue::JsonValue(JsonValue&& other) : JsonValue(std::move(*other)) {}
// Defined here because deleting the value needs the complete json type, which the header only
// declares.
JsonValue::~JsonValue() = default;

// Assigns into the existing value instead of replacing the pointer, so references obtained through
// operator* still refer to this object's value.
JsonValue& JsonValue::operator=(const JsonValue& other)
{
    *value_ = *other;
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other)
{
    *value_ = std::move(*other);
    return *this;
}

JsonValue JsonValue::object() { return JsonValue(nlohmann::json::object()); }

bool operator==(const JsonValue& a, const JsonValue& b) { return *a == *b; }

} // namespace fnd
