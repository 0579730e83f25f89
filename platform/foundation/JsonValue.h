#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace fnd {

// One JSON value, held through a pointer so that a header can keep one by value with the
// forward declarations alone; reached like a pointer (`*value`, `value->dump()`). It always
// holds a value (null by default) and copies, moves and compares as the value it holds.
class JsonValue {
public:
    JsonValue();
    JsonValue(const nlohmann::json& value);
    JsonValue(nlohmann::json&& value);
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other);
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other);
    ~JsonValue();

    // An empty JSON object.
    static JsonValue object();

    const nlohmann::json& operator*() const { return *value_; }
    nlohmann::json& operator*() { return *value_; }
    const nlohmann::json* operator->() const { return value_.get(); }
    nlohmann::json* operator->() { return value_.get(); }

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    std::unique_ptr<nlohmann::json> value_;
};

} // namespace fnd
