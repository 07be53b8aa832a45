/*
 * Checks how player settings travel between the PlayerSettings struct and the JSON settings file
 * behind StoredSettings. Reading replaces a missing or out-of-range value with its default;
 * writing leaves defaults out unless their key is already in the file, and keeps keys it doesn't
 * know. Tests write through one store and read through another, so that the file itself is what
 * gets checked. The last test goes through App(), whose data folder decides which file is current.
 */
#include "platform/services/PlayerSettings.h"

#include <gtest/gtest.h>

#include "tests/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

using test::TempFolder;

TEST(PlayerSettings, KeepTheirValuesBesideTheGamesOwnKeys) {
    TempFolder tmp;
    const auto file = tmp.Write("settings.json", "{\n    \"LinkTrue\": 1,\n    \"CutScene\": 1\n}\n");
    PlayerSettings s;
    s.musicVolume = 40;
    s.invertLook = true;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.multisampling = 4;
    {
        // The block ends this store's life before the file is opened again.
        StoredSettings store(file);
        s.Write(store);
    }
    StoredSettings reopened(file);
    EXPECT_EQ(PlayerSettings::Read(reopened), s);
    // The old keys stay as they were; only what differs from the defaults is written, as integers.
    EXPECT_EQ(ReadWholeFile(file),
              "{\n    \"LinkTrue\": 1,\n    \"CutScene\": 1,\n    \"MusicVolume\": 40,\n    \"WindowWidth\": 1920,\n"
              "    \"WindowHeight\": 1080,\n    \"Multisampling\": 4,\n    \"InvertLook\": 1\n}\n");

    // Back to a default: the key stays and says so.
    s.musicVolume = 100;
    // Leaving the key out, as for other defaults, would keep the old 40 in the file and bring it
    // back at the next read.
    s.Write(reopened);
    EXPECT_EQ(StoredSettings(file).GetInt("MusicVolume"), 100);
}

TEST(PlayerSettings, DamagedValuesFallBackToTheirDefaultsWithAWarning) {
    struct Case {
        const char* key;
        int value;
        const char* range;
    };
    // Many values sit just past a limit, such as 101 for "0 to 100" or 49 for "50 to 100".
    // Multisampling 3 lies between allowed values, so a plain range check would miss it.
    const Case cases[] = {
        {"MusicVolume", 101, "0 to 100"},
        {"EffectsVolume", -1, "0 to 100"},
        {"FullScreen", 2, "0 or 1"},
        {"WindowWidth", 100, "640 to 7680"},
        {"WindowHeight", 99999, "360 to 4320"},
        {"Shadows", -3, "0 or 1"},
        {"ShadowQuality", 3, "1 to 2"},
        {"Multisampling", 3, "0, 2, 4 or 8"},
        {"RenderScale", 49, "50 to 100"},
        {"CameraSensitivity", 0, "10 to 300"},
        {"InvertLook", 7, "0 or 1"},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        StoredSettings store(tmp / "settings.json");
        store.SetInt("MusicVolume", 30);  // a sound value beside the damaged one is kept
        // For the MusicVolume case this overwrites the 30 set above.
        store.SetInt(c.key, c.value);
        LogCapture log;
        PlayerSettings read = PlayerSettings::Read(store);
        PlayerSettings expected;
        // So that case expects the default volume, and the others expect the 30 to survive.
        if (std::string_view(c.key) != "MusicVolume") expected.musicVolume = 30;
        EXPECT_EQ(read, expected) << c.key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 std::string("\"") + c.key + "\" is " + std::to_string(c.value) + ", not " + c.range))
            << c.key;
        // The warning also names the file, so a player can find what to mend.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, (tmp / "settings.json").string())) << c.key;
        // The next write of the settings mends the file.
        read.Write(store);
        // A fresh store shows that the repaired value reached the file, where the key was already
        // present and so is written even at its default.
        EXPECT_EQ(PlayerSettings::Read(StoredSettings(tmp / "settings.json")), expected) << c.key;
    }
}

TEST(PlayerSettings, ShadowsReadFromFilesWithAndWithoutTheirQuality) {
    // Files written before the quality existed hold "Shadows" alone: 1 is the full shadows, 0 none.
    struct Case {
        const char* file;
        bool shadows;
        int quality;
    };
    // The two keys are read independently: a missing "Shadows" means on, a missing "ShadowQuality"
    // means high, and the quality is kept even while shadows are off, ready for when they are
    // turned on again.
    const Case cases[] = {
        {"{}", true, PlayerSettings::kHighShadows},
        {"{ \"Shadows\": 1 }", true, PlayerSettings::kHighShadows},
        {"{ \"Shadows\": 0 }", false, PlayerSettings::kHighShadows},
        {"{ \"Shadows\": 1, \"ShadowQuality\": 1 }", true, PlayerSettings::kLowShadows},
        {"{ \"ShadowQuality\": 1 }", true, PlayerSettings::kLowShadows},
        {"{ \"Shadows\": 0, \"ShadowQuality\": 1 }", false, PlayerSettings::kLowShadows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder tmp;
        const PlayerSettings read = PlayerSettings::Read(StoredSettings(tmp.Write("settings.json", c.file)));
        EXPECT_EQ(read.shadows, c.shadows);
        EXPECT_EQ(read.shadowQuality, c.quality);
    }
    // Low shadows write their quality and leave "Shadows" out while it holds its default.
    TempFolder tmp;
    const auto file = tmp.Write("settings.json", "{}");
    PlayerSettings low;
    low.shadowQuality = PlayerSettings::kLowShadows;
    {
        StoredSettings store(file);
        low.Write(store);
    }
    EXPECT_EQ(ReadWholeFile(file), "{\n    \"ShadowQuality\": 1\n}\n");
}

TEST(PlayerSettings, CurrentFollowsTheDataFolder) {
    // There is no fixture here to reset the shared App(), so the test does it at both ends;
    // otherwise later tests would inherit a data folder that has been removed.
    App().Reset();
    TempFolder a;
    TempFolder b;
    App().SetDataFolder(a.path().string());
    PlayerSettings s = CurrentPlayerSettings();
    EXPECT_EQ(s, PlayerSettings{});
    s.cameraSensitivity = 150;
    SetCurrentPlayerSettings(s);
    // Read through a separate store, to show that the value was saved to the file in folder a.
    EXPECT_EQ(StoredSettings(a / kSettingsFileName).GetInt("CameraSensitivity"), 150);

    App().SetDataFolder(b.path().string());
    // Folder b has no settings file, so the default of 100 shows that nothing is carried over from
    // a. Going back to a must then find the 150 again.
    EXPECT_EQ(CurrentPlayerSettings().cameraSensitivity, 100);
    App().SetDataFolder(a.path().string());
    EXPECT_EQ(CurrentPlayerSettings().cameraSensitivity, 150);
    App().Reset();
}

}  // namespace
}  // namespace mm
