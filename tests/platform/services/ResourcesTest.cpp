/*
 * Tests loading text resources by name and listing the files of one folder, against a small tree
 * written to a temporary folder. The fixture saves the process-wide content root, points it at the
 * tree and puts it back afterwards, so a test must not move the root itself. Refused paths are
 * checked twice over, by the empty result and by the logged warning.
 */
#include "platform/core/Content.h"
#include "platform/services/Resources.h"

#include <gtest/gtest.h>

#include "tests/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first ASSERT: a failed one leaves SetUp early, and TearDown still runs
        // and restores this value.
        previous_ = ContentRoot();
        const fs::path res = tmp_.path() / "content" / "resources";
        ASSERT_TRUE(WriteFileAtomic(res / "levels" / "one.json", "{\"level\": 1}"));
        ASSERT_TRUE(WriteFileAtomic(res / "levels" / "two.xml", "<level/>"));
        ASSERT_TRUE(WriteFileAtomic(res / "levels" / "deeper" / "three.txt", "3"));
        ASSERT_TRUE(WriteFileAtomic(res / "readme.txt", "hello"));
        ASSERT_TRUE(WriteFileAtomic(res / "plain", "no extension"));
        ASSERT_TRUE(WriteFileAtomic(res / "both", "exact"));
        ASSERT_TRUE(WriteFileAtomic(res / "both.txt", "with txt"));
        // Outside resources/: reachable only through "..".
        ASSERT_TRUE(WriteFileAtomic(tmp_.path() / "content" / "secret.txt", "secret"));
        SetContentRoot(tmp_.path() / "content");
    }
    void TearDown() override { SetContentRoot(previous_); }

    test::TempFolder tmp_;
    fs::path previous_;
};

TEST_F(ResourcesTest, LoadsWithOrWithoutExtension) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // "levels/one" and "levels/two" show that the extension found may be .json or .xml. With both
    // "both" and "both.txt" present the exact name wins. A folder, and the empty path, give no
    // text.
    const Case cases[] = {
        {"levels/one", "{\"level\": 1}"},
        {"levels/one.json", "{\"level\": 1}"},
        {"levels/two", "<level/>"},
        {"readme", "hello"},
        {"plain", "no extension"},
        {"both", "exact"},
        {"levels/missing", std::nullopt},
        {"levels", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadTextResource(c.path), c.text) << c.path;
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveResources) {
    // "levels/../../secret" goes down one folder before climbing two, so looking at the start of
    // the path is not enough to refuse it.
    const std::string paths[] = {"../secret", "../secret.txt", "levels/../../secret",
                                 "..",        "/etc/hostname", (tmp_.path() / "content" / "secret.txt").string()};
    for (const std::string& path : paths) {
        LogCapture log;
        EXPECT_EQ(LoadTextResource(path), std::nullopt) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refusing resource path")) << path;
    }
    // A fresh capture, so the count of 2 is one warning for each of the two calls below.
    LogCapture log;
    EXPECT_TRUE(ListResources("../").empty());
    EXPECT_TRUE(ListResources("/").empty());
    EXPECT_EQ(log.Count("Refusing resource path"), 2);
}

TEST_F(ResourcesTest, ListsFilesOfOneFolder) {
    // The names are sorted, relative to resources/ and keep their extension; deeper/three.txt is
    // absent because subfolders are not entered.
    EXPECT_EQ(ListResources("levels"), (std::vector<std::string>{"levels/one.json", "levels/two.xml"}));
    EXPECT_EQ(ListResources("levels/"), (std::vector<std::string>{"levels/one.json", "levels/two.xml"}));
    EXPECT_EQ(ListResources(""), (std::vector<std::string>{"both", "both.txt", "plain", "readme.txt"}));
    EXPECT_TRUE(ListResources("nowhere").empty());
    // A listed name can be passed straight back to the loader.
    for (const std::string& name : ListResources("levels")) EXPECT_TRUE(LoadTextResource(name)) << name;
}

}  // namespace
}  // namespace mm
