/*
 * Checks that the JSON reader takes values nested up to a fixed depth, with the same result as the
 * plain parser, and refuses deeper ones with an error that says so. A table of texts around the
 * limit drives the depth test. The remaining tests cover syntax errors, numbers out of range and
 * the form that returns nothing instead of throwing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"
#include "tests/support/DeepJson.h"

namespace {

using fnd::kMaxJsonDepth;
using testsupport::nestedArrays;
using testsupport::nestedObjects;

struct DepthCase {
    const char* name;
    std::string text;
    bool accepted;
};

std::vector<DepthCase> depthCases()
{
    // The cases are built from the limit and follow it when it changes. At 64, the mixed case of
    // 32 objects around 32 arrays is just accepted, while 33 arrays around 32 objects make 65 and
    // are refused. An empty innermost [] or {} is a level too, so 64 arrays around one also make
    // 65.
    const auto limit = static_cast<std::size_t>(kMaxJsonDepth);
    return {
        {"ScalarAtTheTop", "42", true},
        {"ArraysAtTheLimit", nestedArrays(limit), true},
        {"ArraysOneDeeper", nestedArrays(limit + 1), false},
        {"ObjectsAtTheLimit", nestedObjects(limit), true},
        {"ObjectsOneDeeper", nestedObjects(limit + 1), false},
        {"MixedAtTheLimit", nestedObjects(limit / 2, nestedArrays(limit / 2)), true},
        {"MixedOneDeeper", nestedArrays(limit / 2 + 1, nestedObjects(limit / 2)), false},
        {"EmptyInnermostArrayCounts", nestedArrays(limit, "[]"), false},
        {"EmptyInnermostObjectCounts", nestedArrays(limit, "{}"), false},
        // Brackets inside strings, escaped quotes included, are text and open nothing.
        {"BracketsInStringsDoNotCount", nestedArrays(limit, "\"" + std::string(1000, '[') + "\\\"[{\""), true},
        {"KeysWithBracketsDoNotCount", nestedObjects(limit, "1", "[{\\\"[{"), true},
        // Siblings at the limit are fine: depth, not size, is bounded.
        {"ManySiblingsAtTheLimit", "[" + nestedArrays(limit - 1) + "," + nestedArrays(limit - 1) + "]", true},
        {"ArraysOneThousandDeep", nestedArrays(1000), false},
        {"ArraysAMillionDeep", nestedArrays(1000000), false},
        {"ObjectsAHundredThousandDeep", nestedObjects(100000), false},
        // Refused for depth before the parser reaches the missing closing brackets.
        {"UnclosedDeepArrays", std::string(500000, '['), false},
    };
}

class BoundedJsonDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(BoundedJsonDepth, AcceptsUpToTheLimitAndRefusesDeeper)
{
    const auto& c = GetParam();
    if (c.accepted) {
        EXPECT_EQ(fnd::parseJson(c.text), nlohmann::json::parse(c.text));
        return;
    }
    try {
        fnd::parseJson(c.text);
        FAIL() << "accepted";
    } catch (const fnd::JsonError& error) {
        EXPECT_TRUE(error.tooDeep());
        // A refusal for depth gives no byte position, unlike a syntax error.
        EXPECT_FALSE(error.byte());
        // The number is spelled out here and in the log test below, so both texts have to change
        // together with kMaxJsonDepth.
        EXPECT_EQ(std::string(error.what()), "JSON nested deeper than 64 levels");
    }
}

// GoogleTest wants unique names of letters and digits here, so the names in the table have to keep
// to that.
INSTANTIATE_TEST_SUITE_P(Depths, BoundedJsonDepth, testing::ValuesIn(depthCases()),
                         [](const testing::TestParamInfo<DepthCase>& c) { return std::string(c.param.name); });

TEST(BoundedJson, ASyntaxErrorKeepsTheParsersMessageAndTheByteWhereItWasFound)
{
    try {
        fnd::parseJson("{\"a\": [1, 2,, 3]}");
        FAIL() << "accepted";
    } catch (const fnd::JsonError& error) {
        EXPECT_FALSE(error.tooDeep());
        ASSERT_TRUE(error.byte());
        // Bytes are counted from 1: the opening brace is byte 1, the bracket byte 7, and the
        // second of the two commas byte 13.
        EXPECT_EQ(*error.byte(), 13u);
        EXPECT_NE(std::string(error.what()).find("syntax error"), std::string::npos);
    }
}

TEST(BoundedJson, ANumberBeyondADoublesRangeIsRefusedLikeMalformedText)
{
    // 1e999 is well-formed JSON, but a double ends near 1.8e308. The last text also has a stray
    // letter after its number.
    for (const char* text : {"1e999", "[1, -2e400]", "{\"a\": 99e999e}"}) {
        SCOPED_TRACE(text);
        try {
            fnd::parseJson(text);
            ADD_FAILURE() << "accepted";
        } catch (const fnd::JsonError& error) {
            EXPECT_FALSE(error.tooDeep());
        }
        EXPECT_FALSE(fnd::parseJsonOrNone(text, "the test reply"));
    }
}

TEST(BoundedJson, TheRefusingFormLogsOneLineNamingTheSourceOnlyForADeepValue)
{
    std::vector<std::string> lines;
    fnd::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(fnd::parseJsonOrNone(nestedArrays(100000), "the test reply"));
    EXPECT_FALSE(fnd::parseJsonOrNone("{", "the broken reply"));
    EXPECT_EQ(fnd::parseJsonOrNone(R"({"a": [1]})", "the good reply"), nlohmann::json({{"a", {1}}}));
    // The sink refers to the local vector, so it is taken off before the test ends.
    fnd::setLogSink(nullptr);
    // Three calls leave one line: neither the syntax error nor the good text logs anything.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "the test reply refused: JSON nested deeper than 64 levels");
}

} // namespace
