// The toolkit every content reader shares: text that is not JSON, numbers too large, keys written twice
// and keys a reader does not know all fail with the file, the place and what is wrong.
#include <gtest/gtest.h>

#include "platform/core/ContentRead.h"

namespace mm::test {
namespace {

// Turns the outcome of a read into text that a test can compare: the message of a ContentError, or
// "no error" when nothing is thrown. An exception of another type is not caught here and fails the
// test.
std::string FaultOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ContentRead, TextThatIsNotJsonNamesTheFileAndWhere) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Syntax errors are placed by line and column, both counted from 1: "[1, 2" has five
    // characters, so its missing end is at 1:6. Overflowing numbers and repeated keys are placed
    // by JSON path. The last row repeats "b" only across different objects, which is allowed.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n}", "f.json:3:1: malformed JSON: "},
        {"", "f.json:1:1: malformed JSON: "},
        {"[1, 2", "f.json:1:6: malformed JSON: "},
        {R"({"a": [1, {"b": 1e999}]})", "f.json:/a/1/b: malformed JSON: number overflow"},
        {R"({"a": {"b": 1, "b": 2}})", "f.json:/a/b: the key appears twice in one object"},
        {R"([{"b": 1}, {"b": 2, "c": {"b": 3}}])", "no error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string fault = FaultOf([&] { ParseContentJson(c.text, "f.json"); });
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test that leaves the parser's own wording after it open.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
    EXPECT_EQ(ParseContentJson(R"({"z": 1, "a": [true]})", "f.json").dump(), R"({"z":1,"a":[true]})")
        << "keys keep the order of the file";
}

TEST(ContentRead, PictureFilesSayNotValidJsonNamingTheFileOnce) {
    const std::string fault = FaultOf([] { ParsePictureJson("{\n  \"colors\": [1 2]\n}", "textures/t.json"); });
    // Column 16 of the second line is the 2 that follows 1 without a comma.
    EXPECT_EQ(fault.rfind("textures/t.json: not valid JSON at line 2, column 16: ", 0), 0u) << fault;
    // Searching from index 1 skips the name at the front, so only a second mention would be found.
    EXPECT_EQ(fault.find("textures/t.json", 1), std::string::npos) << fault;
    EXPECT_EQ(FaultOf([] { ParsePictureJson(R"({"cells": 2, "cells": 3})", "textures/t.json"); }),
              "textures/t.json:/cells: the key appears twice in one object");
    EXPECT_EQ(ParsePictureJson(R"({"cells": 2})", "textures/t.json")["cells"], 2);
}

TEST(ContentRead, AnUnknownKeyIsNamedWithTheKeysTheObjectTakes) {
    const ReadContext ctx = FileContext("t.json");
    const Json j = ParseContentJson(R"({"size": [1, 1], "colour": "#fff"})", "t.json");
    EXPECT_EQ(FaultOf([&] {
                  CheckKeys(j, ctx, "a recipe", {"size", "colors"});
              }),
              "t.json:/colour: unknown key \"colour\" in a recipe (expected: size, colors)");
    EXPECT_EQ(FaultOf([&] { CheckKeys(j, ctx, "a recipe", {"colour", "size"}); }), "no error");
    EXPECT_EQ(FaultOf([&] { ExpectObject(j["size"], ctx.Child("size"), "a recipe", {"size"}); }),
              "t.json:/size: expected a recipe (an object), found an array");
}

struct Gap {
    int cells = 1;
    float width = 0;
    static void Describe(TypeInfo<Gap>& t) { t.Field("cells", &Gap::cells).Field("width", &Gap::width); }
};

TEST(ContentRead, ARecordNamesTheFieldsItHasWhenAKeyIsUnknown) {
    const ReadContext ctx = FileContext("r.json");
    Gap gap;
    // "cells" is valid and comes first, yet it must not be stored: the keys are checked before the
    // first field is written.
    EXPECT_EQ(FaultOf([&] { FieldCodec<Gap>::Read(gap, Json::parse(R"({"cells": 3, "wide": 2})"), ctx); }),
              "r.json:/wide: unknown key \"wide\" (expected: cells, width)");
    EXPECT_EQ(gap.cells, 1) << "nothing is read from an object with a fault";
    // A key that is left out keeps the member's current value, so cells stays 1.
    FieldCodec<Gap>::Read(gap, Json::parse(R"({"width": 2.5})"), ctx);
    EXPECT_EQ(gap.cells, 1);
    EXPECT_FLOAT_EQ(gap.width, 2.5f);
}

TEST(ContentRead, AnAssetFileCannotReferToSceneObjects) {
    const ReadContext ctx = FileContext("clips/Walk.json");
    EXPECT_EQ(FaultOf([&] { ctx.resolve(Json("Player")); }),
              "clips/Walk.json: an asset file cannot refer to scene objects");
    int ran = 0;
    // The callback has to run inside defer itself, because nothing later in the test would trigger
    // it.
    ctx.defer([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "nothing waits for other objects in a file of its own";
}

}  // namespace
}  // namespace mm::test
