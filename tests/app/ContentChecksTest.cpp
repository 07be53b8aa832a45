// The game's own content rules in --check-content: configuration files that must read, and level
// buttons that must be named by their number.
#include "app/ContentChecks.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Content.h"
#include "tests/TempFolder.h"

namespace mm::app {
namespace {

class ContentChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("scenes/build.json", R"({ "scenes": [ { "name": "Levels", "path": "scenes/Levels.json" } ] })");
        SetContentRoot(folder_.path());
    }
    void TearDown() override { SetContentRoot("content"); }

    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((folder_ / rel).parent_path());
        std::ofstream(folder_ / rel) << text;
        ClearContentCache();
    }
    // A level selection whose buttons are the given references, over buttons named "1", "x2" and "3".
    void WriteLevels(const std::string& buttons) {
        Write("scenes/Levels.json", R"({ "objects": [
            { "name": "Canvas", "children": [
                { "name": "Content", "children": [
                    { "name": "1" }, { "name": "x2", "id": "second" }, { "name": "3" } ] },
                { "name": "Screen", "components": [ { "type": "VKR_LevelSelection", "levelButtons": )" +
                                             buttons + R"( } ] } ] } ] })");
    }

    test::TempFolder folder_;
};

TEST_F(ContentChecksTest, LevelButtonsMustBeNamedByTheirNumber) {
    struct Case {
        const char* buttons;
        size_t errors;
        const char* where;
    };
    const Case cases[] = {
        {R"(["Canvas/Content/1", "Canvas/Content/3"])", 0, ""},
        {R"(["Canvas/Content/1", "Canvas/Content/x2"])", 1, "/levelButtons/1: level button \"x2\""},
        {R"(["#second"])", 1, "/levelButtons/0: level button \"x2\""},
        {R"([{ "path": "Canvas/Content/x2", "component": "Button" }])", 1, "level button \"x2\""},
    };
    for (const Case& c : cases) {
        WriteLevels(c.buttons);
        const auto errors = CheckGameContent();
        ASSERT_EQ(errors.size(), c.errors) << c.buttons;
        if (c.errors) {
            EXPECT_NE(errors[0].find("scenes/Levels.json:/objects/0/children/1/components/0"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
        }
    }
}

TEST_F(ContentChecksTest, ConfigurationFilesMustReadWhenPresent) {
    WriteLevels("[]");
    EXPECT_TRUE(CheckGameContent().empty()) << "absent files keep their defaults";
    for (const char* file : {"config/physics.json", "config/navigation.json", "config/input.json"}) {
        Write(file, R"({ "noSuchSetting": 1 })");
        const auto errors = CheckGameContent();
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        std::filesystem::remove(folder_ / file);
        ClearContentCache();
    }
}

}  // namespace
}  // namespace mm::app
