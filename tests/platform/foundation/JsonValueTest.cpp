#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonValue.h"

namespace {

using fnd::JsonValue;

TEST(JsonValueTest, StartsNullOrAsTheGivenValue)
{
    EXPECT_TRUE(JsonValue()->is_null());
    EXPECT_EQ(*JsonValue::object(), nlohmann::json::object());
    EXPECT_EQ(*JsonValue(nlohmann::json{{"a", 1}}), (nlohmann::json{{"a", 1}}));
}

// A copy is a value of its own: changing one leaves the other as it was.
TEST(JsonValueTest, CopiesAreIndependentInBothDirections)
{
    JsonValue original = nlohmann::json{{"a", 1}};
    JsonValue copy(original);
    (*copy)["a"] = 2;
    EXPECT_EQ((*original)["a"], 1);

    JsonValue assigned;
    assigned = original;
    (*original)["b"] = 3;
    EXPECT_FALSE(assigned->contains("b"));
    EXPECT_EQ(assigned, (JsonValue(nlohmann::json{{"a", 1}})));
}

// A moved-from value still holds a value (null), so reading it is safe.
TEST(JsonValueTest, AMovedFromValueHoldsNull)
{
    JsonValue source = nlohmann::json{{"a", 1}};
    JsonValue moved(std::move(source));
    EXPECT_EQ((*moved)["a"], 1);
    EXPECT_TRUE(source->is_null());

    JsonValue target;
    target = std::move(moved);
    EXPECT_EQ((*target)["a"], 1);
    EXPECT_TRUE(moved->is_null());
}

TEST(JsonValueTest, ComparesByTheValueHeld)
{
    EXPECT_EQ(JsonValue(nlohmann::json{1, 2}), JsonValue(nlohmann::json{1, 2}));
    EXPECT_NE(JsonValue(nlohmann::json{1, 2}), JsonValue(nlohmann::json{2, 1}));
    EXPECT_NE(JsonValue(), JsonValue::object());
}

} // namespace
