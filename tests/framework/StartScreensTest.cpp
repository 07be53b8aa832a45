// The start-up screens on the real content: the consent gate, the splash screen and the stand-in main
// menu, run on the simulated clock.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "FrameworkFixture.h"
#include "framework/ScreenStart.h"
#include "framework/VKR_SaveLoad.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Register.h"
#include "platform/core/Content.h"
#include "platform/core/Time.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Settings.h"
#include "platform/services/WebOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Register.h"
#include "platform/ui/Text.h"

namespace {

using fwtest::FrameworkTest;

// Counts how often any panel it sits on was shown.
class ShownProbe : public mm::Behaviour {
public:
    // Shared by all probes and kept between tests, so a test sets it to 0 before it adds one.
    static inline int shown = 0;
    void OnEnable() override { ++shown; }
};

// Runs the real scenes with the game's full set of types. Opening a web page is replaced by a
// recorder, and sound pausing, which is global, is put back around each test.
class StartScreensTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The game's own scenes may use any of the game's types.
        mm::app::RegisterAllTypes(mm::Types());
        // Points at the content in the source tree, so the tests see the scenes and settings as
        // they are edited.
        mm::SetContentRoot(MM_SOURCE_CONTENT_DIR);
        mm::InstallContentLoader(engine());
        // Keeps a browser from starting: the command is noted and reported as successful. The
        // lambda holds this, so TearDown() must remove it before the fixture is gone.
        mm::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
        mm::AudioListener::SetPause(false);
    }
    void TearDown() override {
        mm::SetUrlLauncher({});
        mm::AudioListener::SetPause(false);
        FrameworkTest::TearDown();
    }

    // LoadSceneNow() switches at once, without a frame. A failed ASSERT leaves only this helper,
    // so the test itself continues after it.
    void Load(const char* scene) { ASSERT_TRUE(engine().LoadSceneNow(scene)) << engine().lastLoadError(); }
    std::string Active() const { return mm::SceneManager::GetActiveScene().name; }
    // Finds inactive objects too, which the consent panel needs because it starts hidden. A
    // missing path is recorded as a failure and returns null, so callers still check before use.
    mm::GameObject* At(const char* path) {
        mm::GameObject* go = engine().FindByPath(path, true);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    mm::Button* ButtonAt(const char* path) {
        mm::GameObject* go = At(path);
        return go ? go->GetComponent<mm::Button>() : nullptr;
    }

    // One entry per opened page, each the full command with its address as the last element.
    std::vector<std::vector<std::string>> opened;
};

TEST_F(StartScreensTest, EveryBuiltSceneLoads) {
    // The game's screens come first, in this order; the ads test scene after them is the ads' own test.
    const auto build = engine().buildList();
    const char* names[] = {"ConscentScene",  "SplashScreen",    "MainMenu",
                           "LevelSelection", "PlayerSelection", "GamePlay"};
    // Six game screens and the ads test scene make seven. A scene added to the build list must be
    // added here as well.
    ASSERT_EQ(build.size(), std::size(names) + 1);
    EXPECT_EQ(build.back().name, "Testing");
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(build[i].name, names[i]);
        EXPECT_TRUE(engine().LoadSceneNow(build[i].name)) << engine().lastLoadError();
    }
}

TEST_F(StartScreensTest, FirstStartShowsTheConsentPanelUntilAccepted) {
    Load("ConscentScene");
    mm::GameObject* panel = At("Canvas/ConsentPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "the panel is shown by the gate, not by content";
    // Two seconds give a time-out the chance to show itself, which a single frame would not.
    engine().RunSeconds(2);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Active(), "ConscentScene") << "no decline and no time-out: the screen waits";

    mm::Button* accept = ButtonAt("Canvas/ConsentPanel/AcceptButton");
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->Press());
    EXPECT_EQ(mm::Settings().GetInt("LinkTrue"), 1);
    // Reads the file through a separate object, so the value must have reached the disk and not
    // just the settings in memory.
    EXPECT_EQ(mm::StoredSettings(dataFolder() / mm::kSettingsFileName).GetInt("LinkTrue"), 1)
        << "kept for the next start";
    // The button only requests the next scene, and the change shows after a frame.
    engine().RunFrames(1);
    EXPECT_EQ(Active(), "SplashScreen");
}

TEST_F(StartScreensTest, LaterStartsPassStraightToTheSplash) {
    // A stored 0 passes the gate as a 1 would.
    mm::Settings().SetInt("LinkTrue", 0);  // only the key's presence counts
    Load("ConscentScene");
    ShownProbe::shown = 0;
    // Added while the panel is still hidden, so the count stays 0 unless the gate shows it. This
    // would catch even a panel that is visible for a moment and gone by the end of the frame.
    At("Canvas/ConsentPanel")->AddComponent<ShownProbe>();
    engine().RunFrames(1);
    EXPECT_EQ(Active(), "SplashScreen");
    EXPECT_EQ(ShownProbe::shown, 0);
}

TEST_F(StartScreensTest, PrivacyButtonOpensTheConfiguredPage) {
    const auto config = mm::ParseJson(*mm::ReadWholeFile(std::string(MM_SOURCE_CONTENT_DIR) + "/config/game.json"));
    ASSERT_TRUE(config && config->contains("privacyPolicyUrl"));
    // Taken from the configuration, so the test follows a changed address without being edited.
    const std::string url = (*config)["privacyPolicyUrl"];
    EXPECT_TRUE(mm::IsOpenableUrl(url)) << url;

    Load("ConscentScene");
    engine().RunFrames(1);
    ASSERT_NE(ButtonAt("Canvas/ConsentPanel/PrivacyPolicyButton"), nullptr);
    EXPECT_TRUE(ButtonAt("Canvas/ConsentPanel/PrivacyPolicyButton")->Press());
    ASSERT_EQ(opened.size(), 1u);
    // Only the last argument is compared, because the command before it depends on the platform.
    EXPECT_EQ(opened[0].back(), url);
    engine().RunFrames(10);
    EXPECT_EQ(Active(), "ConscentScene");
    EXPECT_TRUE(At("Canvas/ConsentPanel")->activeInHierarchy());
    // Reading the policy is not consent: the key must stay absent, or the next start would skip
    // the panel.
    EXPECT_FALSE(mm::Settings().HasKey("LinkTrue"));
}

TEST_F(StartScreensTest, SplashLoadsTheSaveAndOpensTheMenuAfterItsScaledWait) {
    // Left over from a frozen screen: the splash must undo both.
    mm::Time::SetTimeScale(0);
    mm::AudioListener::SetPause(true);
    // With the switch off, an unpaused listener after the first frame can only be the splash's own
    // doing.
    GameManager::Instance().SoundOn = false;
    mm::LogCapture log;

    Load("SplashScreen");
    engine().RunFrames(1);
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_FALSE(mm::AudioListener::pause()) << "the splash plays sound whatever the switch says";
    EXPECT_TRUE(GameManager::Instance().Initialized);
    // The file did not exist before, so its presence shows that the splash itself ran the load.
    EXPECT_TRUE(mm::FileExists(savePath()));
    EXPECT_TRUE(log.Contains(mm::LogLevel::Info, "New Game Creation Successful --> " + savePath().string()));

    GameManager::Instance().SoundOn = true;  // so the menu leaves the music audible

    // Half speed: the two scaled seconds take four real ones.
    mm::Time::SetTimeScale(0.5f);
    // At half speed 3.8 real seconds are 1.9 scaled ones, just short of the two-second wait. The
    // 0.4 after it brings the total to 2.1, so the menu must be open by then.
    engine().RunSeconds(3.8);
    EXPECT_EQ(Active(), "SplashScreen");
    engine().RunSeconds(0.4);
    EXPECT_EQ(Active(), "MainMenu");

    // The menu music came along and plays on.
    mm::GameObject* music = engine().Find("MainMenu-SFX");
    ASSERT_NE(music, nullptr);
    // Being in the persistent scene is what lets the music object outlive a change of scene.
    EXPECT_EQ(music->scene(), engine().persistentScene());
    ASSERT_NE(music->GetComponent<mm::AudioSource>(), nullptr);
    EXPECT_TRUE(music->GetComponent<mm::AudioSource>()->isPlaying());
}

TEST_F(StartScreensTest, SplashLeavesAnAlreadyLoadedSessionAlone) {
    GameManager::Instance().Initialized = true;
    // The 12 coins are in memory only. A load would replace them with 0 and create the file, and
    // both are checked below.
    SaveData::Instance->Coins = 12;
    mm::LogCapture log;
    Load("SplashScreen");
    engine().RunFrames(1);
    EXPECT_EQ(SaveData::Instance->Coins, 12);
    EXPECT_FALSE(mm::FileExists(savePath()));
    EXPECT_FALSE(log.Contains("New Game Creation Successful"));
}

TEST_F(StartScreensTest, MenuShowsTheSavedBalanceAndAppliesTheSoundSwitch) {
    SaveData::Instance->Coins = 340;
    VKR_SaveLoad::SaveProgress();
    // Throws away the record in memory, so the 340 shown on the screen can only have come from the
    // file.
    SaveData::Instance = std::make_shared<SaveData>();
    GameManager::Instance().SoundOn = false;

    Load("MainMenu");
    engine().RunFrames(1);
    mm::GameObject* coins = At("Canvas/CoinsText");
    ASSERT_NE(coins, nullptr);
    // The label shows the bare number, without a currency sign or separators.
    EXPECT_EQ(coins->GetComponent<mm::Text>()->text, "340");
    EXPECT_TRUE(mm::AudioListener::pause());
    // The menu was opened directly, without the splash, so it has to run the load itself.
    EXPECT_TRUE(GameManager::Instance().Initialized);
}

}  // namespace
