/*
 * Tests the integer settings store: what it writes to its JSON file, what it accepts when reading
 * one back, and how it behaves when the file is damaged, cannot be written or does not exist. Most
 * checks open a second store on the same path, which proves that a change reached the disk and not
 * just memory. The accessor tests go through the global application object, whose data folder
 * decides which file is used.
 */
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include "tests/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

using test::TempFolder;

TEST(StoredSettings, PersistAcrossReopen) {
    TempFolder tmp;
    const auto file = tmp / "settings.json";
    {
        StoredSettings s(file);
        s.SetInt("volume", 7);
        s.SetInt("level", 3);
        // Setting "volume" again changes the value but not its place: it still comes before
        // "level" in the file text below.
        s.SetInt("volume", 8);
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    StoredSettings reopened(file);
    EXPECT_EQ(reopened.GetInt("volume"), 8);
    EXPECT_EQ(reopened.GetInt("level"), 3);
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("missing", -4), -4);
    // Keys stay in the order they were first set.
    EXPECT_EQ(ReadWholeFile(file), "{\n    \"volume\": 8,\n    \"level\": 3\n}\n");

    reopened.DeleteAll();
    // A new store reads the disk while the old one is still alive, so DeleteAll must already have
    // saved.
    EXPECT_FALSE(StoredSettings(file).HasKey("volume"));
}

TEST(StoredSettings, DamagedFileStartsEmptyWithWarning) {
    // The first text holds a readable "volume" but lacks its closing brace, and nothing is
    // salvaged from it. "[1, 2]" and "42" are valid JSON but no object. The explicit length 3
    // keeps the leading zero byte, which would otherwise end the string.
    const std::string damaged[] = {
        "{\"volume\": 7", "[1, 2]", "{\"LinkTrue\": 2E4748363}", "", std::string("\x00\xff\x10", 3), "42"};
    for (const std::string& text : damaged) {
        TempFolder tmp;
        const auto file = tmp.Write("settings.json", text);
        LogCapture log;
        StoredSettings s(file);
        EXPECT_FALSE(s.HasKey("volume")) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string())) << text;
        EXPECT_EQ(ReadWholeFile(file), text) << "loading must not touch the damaged file";
        s.SetInt("volume", 2);
        // The first change after a damaged load replaces the file with a readable one.
        EXPECT_EQ(StoredSettings(file).GetInt("volume"), 2) << text;
    }
}

TEST(StoredSettings, NonIntegerValuesAreSkipped) {
    TempFolder tmp;
    // 99999999999 is an integer but does not fit a 32-bit int, so it is skipped like the text, the
    // fraction and the null, while "a" and "e" around them still load.
    const auto file =
        tmp.Write("settings.json", R"({"a": 1, "b": "text", "c": 1.5, "d": 99999999999, "e": -5, "f": null})");
    LogCapture log;
    StoredSettings s(file);
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_EQ(s.GetInt("e"), -5);
    for (const char* key : {"b", "c", "d", "f"}) {
        EXPECT_FALSE(s.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
    }
}

TEST(StoredSettings, FailedSaveKeepsValueAndWarns) {
    TempFolder tmp;
    // "plain" is a file, so the path below it can never be created and the save has to fail.
    ASSERT_TRUE(WriteFileAtomic(tmp / "plain", "x"));
    StoredSettings s(tmp.path() / "plain" / "settings.json");
    LogCapture log;
    s.SetInt("volume", 5);
    EXPECT_EQ(s.GetInt("volume"), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot save settings"));
}

// The application object is shared by the whole process; resetting it on both sides keeps a data
// folder from leaking between tests.
class SettingsAccessor : public ::testing::Test {
protected:
    void SetUp() override { App().Reset(); }
    void TearDown() override { App().Reset(); }
};

TEST_F(SettingsAccessor, FollowsTheDataFolder) {
    TempFolder a;
    TempFolder b;
    App().SetDataFolder(a.path().string());
    Settings().SetInt("volume", 9);
    EXPECT_TRUE(FileExists(a / kSettingsFileName));

    App().SetDataFolder(b.path().string());
    // The accessor has switched to the other folder's file, where "volume" was never set.
    EXPECT_FALSE(Settings().HasKey("volume"));

    App().SetDataFolder(a.path().string());
    EXPECT_EQ(Settings().GetInt("volume"), 9);
}

TEST_F(SettingsAccessor, WithoutDataFolderKeepsValuesInMemory) {
    Settings().SetInt("volume", 2);
    EXPECT_EQ(Settings().GetInt("volume"), 2);
    EXPECT_TRUE(Settings().file().empty());
}

TEST(StoredSettings, MemoryOnlyStoreWarnsOnce) {
    LogCapture log;
    StoredSettings s;
    s.SetInt("volume", 1);
    s.SetInt("volume", 2);
    EXPECT_EQ(s.GetInt("volume"), 2);
    EXPECT_EQ(log.Count("in memory only"), 1);
}

}  // namespace
}  // namespace mm
