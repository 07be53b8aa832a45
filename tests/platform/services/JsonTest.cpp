/*
 * Checks that JSON is printed with four-space indents and keys in insertion order, and that bad
 * text yields an empty result and a message rather than an exception.
 */
#include "platform/services/Json.h"

#include <gtest/gtest.h>

namespace mm {
namespace {

TEST(Json, PrettyKeepsKeyOrder) {
    Json value = Json::object();
    value["zeta"] = 1;
    value["alpha"] = Json::array({1, 2});
    EXPECT_EQ(PrettyJson(value), "{\n    \"zeta\": 1,\n    \"alpha\": [\n        1,\n        2\n    ]\n}");
}

TEST(Json, ParseReportsInsteadOfThrowing) {
    std::string error;
    std::optional<Json> ok = ParseJson(R"({"b": 1, "a": [true, null]})", &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->begin().key(), "b");

    // Strict JSON: trailing commas, comments, text after the value and bytes that aren't UTF-8 are
    // refused, as is empty input.
    for (const char* bad : {"", "{", "{\"a\": 1,}", "// note\n{}", "{\"a\": 1} trailing", "\"\xff\""}) {
        error.clear();
        EXPECT_FALSE(ParseJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // The error pointer is optional, on failure too.
    EXPECT_FALSE(ParseJson("[", nullptr));
}

}  // namespace
}  // namespace mm
