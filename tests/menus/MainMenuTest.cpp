// The main menu on a screen built in code: its first frame, the music once per visit cycle, the back
// key, the store pages, reset and the sound switch.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "framework/VKR_SaveLoad.h"
#include "menus/MenuMusic.h"
#include "menus/MenusConfig.h"
#include "menus/VKR_MainMenu.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/Tween.h"
#include "platform/services/Files.h"
#include "platform/ui/Text.h"

namespace {

using menustest::MenusTest;

// These tests put a VKR_MainMenu on objects made in code and read its effect on the session, the
// save file, the music and the opened addresses. Each test that needs the screen first sets the
// session state it wants to find, then calls Build(), then runs a frame so that the menu starts,
// and only then looks at the results. Build() overwrites m, bgm and tween, so after a second call
// they point at the newest screen. The last test works without the menu and checks MenuMusic
// alone.
class MainMenuTest : public MenusTest {
protected:
    // The base SetUp comes first because it creates the engine that engine() dereferences. The
    // list names both scenes the tests load: MainMenu again and again, and LevelSelection through
    // PlayBtn.
    void SetUp() override {
        MenusTest::SetUp();
        engine().SetBuildList({{"MainMenu", ""}, {"LevelSelection", ""}});
        ASSERT_TRUE(engine().LoadSceneNow("MainMenu"));
    }
    VKR_MainMenu* Build() {
        m = Make("MainMenu")->AddComponent<VKR_MainMenu>();
        m->NextScene = Scenes::LevelSelection;
        mm::GameObject* music = Make("MainMenu-SFX");
        bgm = music->AddComponent<mm::AudioSource>();
        // With playOnAwake off the source stays silent by itself, so a playing source proves that
        // the menu started it.
        bgm->playOnAwake = false;
        bgm->loop = true;
        bgm->clip = mm::AudioClip::Tone(220, 1, 0.5f);
        m->bgm = music;
        m->Logo = Make("Logo");
        tween = m->Logo->AddComponent<mm::TweenAnimation>();
        // Off for the same reason as the music: a playing tween can then only come from the menu.
        tween->autoPlay = false;
        m->HelpScreen = Make("Help");
        m->ExitDialogue = Make("ExitDialogue");
        m->coins = Make("Coins")->AddComponent<mm::Text>();
        return m;
    }

    VKR_MainMenu* m = nullptr;
    mm::AudioSource* bgm = nullptr;
    mm::TweenAnimation* tween = nullptr;
};

TEST_F(MainMenuTest, FirstStartCreatesTheSaveAndShowsTheMenu) {
    // The zero time scale and the raised inLevel flag stand for a level left while paused. Both
    // are set before the menu starts, so the checks below show that its first frame puts them
    // back.
    mm::Time::SetTimeScale(0);
    GameManager::Instance().inLevel = true;
    mm::LogCapture log;
    Build();
    engine().RunFrames(1);
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(std::filesystem::exists(savePath()));
    EXPECT_TRUE(log.Contains(mm::LogLevel::Info, "New Game Creation Successful --> "));
    EXPECT_EQ(m->coins->text, "0");
    EXPECT_FALSE(m->HelpScreen->activeSelf());
    EXPECT_FALSE(m->ExitDialogue->activeSelf());
    EXPECT_TRUE(tween->isPlaying()) << "the logo tween restarts";
    EXPECT_TRUE(GameManager::Instance().SeesionOver);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_FALSE(GameManager::Instance().inLevel) << "level selection's entry advertisement is re-armed";
}

// SeesionOver decides whether the music starts: true keeps the source silent, false starts it. The
// first start also leaves the flag true, as the test above shows, so a later visit stays silent
// until something clears it.
TEST_F(MainMenuTest, MusicStartsOncePerVisitCycle) {
    GameManager::Instance().Initialized = true;
    GameManager::Instance().SeesionOver = true;  // back from level selection: the music plays on already
    Build();
    engine().RunFrames(1);
    EXPECT_FALSE(bgm->isPlaying());

    GameManager::Instance().SeesionOver = false;  // a level started since
    ASSERT_TRUE(engine().LoadSceneNow("MainMenu"));
    // Build() moves bgm on to the new source, so the last check does not read the silent one of
    // the first visit.
    Build();
    engine().RunFrames(1);
    EXPECT_TRUE(bgm->isPlaying());
}

// The listener's pause and the source's playing state are separate: a source can count as playing
// while the listener holds all sound.
TEST_F(MainMenuTest, SoundOffPausesFromTheFirstFrameAndStillStartsTheMusic) {
    GameManager::Instance().SoundOn = false;
    Build();
    engine().RunFrames(1);
    EXPECT_TRUE(mm::AudioListener::pause());
    EXPECT_TRUE(bgm->isPlaying()) << "held by the pause, but started";
}

// SoundSet writes only the flag. The listener's pause is still false after the sound went off,
// which is why the checks look at the two values separately.
TEST_F(MainMenuTest, SoundSwitchChangesTheFlagAndTheNextScreenAppliesIt) {
    Build();
    engine().RunFrames(1);
    m->SoundSet(false);
    EXPECT_FALSE(GameManager::Instance().SoundOn);
    EXPECT_FALSE(mm::AudioListener::pause()) << "the menu keeps playing until the next screen starts";
    m->SoundSet(true);
    EXPECT_TRUE(GameManager::Instance().SoundOn);
    EXPECT_FALSE(mm::AudioListener::pause());
}

TEST_F(MainMenuTest, BackKeyShowsTheExitDialogueOnlyOnThePhone) {
    Build();
    engine().RunFrames(1);
    // The key stays down over the following frames until it is released below, so only the
    // platform changes between the first two checks.
    Key(mm::KeyCode::Escape, true);
    engine().RunFrames(2);
    EXPECT_FALSE(m->ExitDialogue->activeSelf()) << "not on the desktop";
    mm::App().SetPlatform(mm::RuntimePlatform::Android);
    engine().RunFrames(1);
    EXPECT_TRUE(m->ExitDialogue->activeSelf());
    m->ExitDialogue->SetActive(false);
    engine().RunFrames(1);
    EXPECT_TRUE(m->ExitDialogue->activeSelf()) << "held, not just pressed: shown again each frame";
    // The release counts from the next frame on, so one frame runs before the dialogue is hidden.
    // The frame after that then shows that nothing brings it back.
    Key(mm::KeyCode::Escape, false);
    engine().RunFrames(1);
    m->ExitDialogue->SetActive(false);
    engine().RunFrames(1);
    EXPECT_FALSE(m->ExitDialogue->activeSelf());
}

TEST_F(MainMenuTest, StorePagesUseTheConfiguredStoreAndTheApplicationIdentifier) {
    mm::App().SetIdentifier("com.example.robots");
    Build();
    engine().RunFrames(1);
    m->ShowRateUs();
    m->MoreFunBtn();
    // An assertion that ends the test here keeps the indexing below within the list. The fixture's
    // launcher appends one address per call, so the rating page is at 0 and the developer page at
    // 1.
    ASSERT_EQ(opened.size(), 2u);
    const std::string store = *mm::menus::MenusConfig::StoreAddress();
    EXPECT_TRUE(mm::IsOpenableUrl(store)) << store;
    EXPECT_EQ(opened[0], store + "/store/apps/details?id=com.example.robots");
    EXPECT_EQ(opened[1], store + "/store/apps/developer?id=" +
                             mm::menus::EncodeQueryValue(*mm::menus::MenusConfig::DeveloperId()));
    EXPECT_TRUE(mm::IsOpenableUrl(opened[1])) << opened[1];
}

// A space becomes %20, not a plus sign. Characters that would split a query, such as & and =, are
// escaped, while letters, digits and the marks . _ - ~ pass unchanged, so an application
// identifier keeps its form.
TEST_F(MainMenuTest, QueryValuesAreEncoded) {
    EXPECT_EQ(mm::menus::EncodeQueryValue("Mechmorph Studio"), "Mechmorph%20Studio");
    EXPECT_EQ(mm::menus::EncodeQueryValue("a&b=c/d"), "a%26b%3Dc%2Fd");
    EXPECT_EQ(mm::menus::EncodeQueryValue("com.x_y-z~1"), "com.x_y-z~1");
}

TEST_F(MainMenuTest, PlayExitAndReset) {
    SaveData::Instance->Coins = 500;
    SaveData::Instance->Robots = {true, true, true, false};
    SaveData::Instance->LevelBus = 4;
    // Written to disk before the menu starts, so its first frame finds an existing save instead of
    // creating one as in the first test.
    VKR_SaveLoad::SaveProgress();
    Build();
    engine().RunFrames(1);
    EXPECT_EQ(m->coins->text, "500");

    // No frame runs between the reset and the checks: the record and the text on screen must both
    // have changed when the call returns.
    m->ResetSaveData();
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->Robots, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(SaveData::Instance->LevelBus, 1);
    EXPECT_EQ(m->coins->text, "0") << "the balance on screen follows the reset";
    // The record in memory is replaced before loading, so the value checked comes from the file. A
    // file still holding the old progress would bring the 500 coins back.
    SaveData::Instance = std::make_shared<SaveData>();
    VKR_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 0) << "the file holds the fresh record";

    // Exit only leaves a request to quit. The engine keeps running, so the same test can go on to
    // press play.
    m->Exit();
    EXPECT_TRUE(mm::App().quitRequested());
    m->PlayBtn();
    engine().RunFrames(1);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "LevelSelection");
}

TEST_F(MainMenuTest, OnlyTheFirstKeptMusicObjectLivesOn) {
    // The splash brought a music object along.
    mm::GameObject* kept = Make("MainMenu-SFX");
    engine().DontDestroyOnLoad(kept);
    ASSERT_TRUE(engine().LoadSceneNow("MainMenu"));
    mm::GameObject* twin = Make("MainMenu-SFX");
    // No frame runs after this line, so the twin must retire while the component is being added.
    // The kept object carries no MenuMusic here, so the decision cannot depend on finding one
    // there.
    twin->AddComponent<MenuMusic>();
    EXPECT_FALSE(twin->activeSelf()) << "a second music object retires";
    EXPECT_EQ(engine().Find("MainMenu-SFX"), kept);

    // Destroyed at once and not at the end of a frame, so the name is free before the next object
    // is made.
    mm::DestroyImmediate(kept);  // a level start removes it
    ASSERT_TRUE(engine().LoadSceneNow("MainMenu"));
    mm::GameObject* next = Make("MainMenu-SFX");
    next->AddComponent<MenuMusic>();
    EXPECT_TRUE(next->activeSelf()) << "the first after a level is the one that plays";
}

}  // namespace
