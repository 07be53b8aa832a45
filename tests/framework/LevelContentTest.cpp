// The gameplay scene as shipped: its level UI and buttons, played through the buttons on the real
// content.
#include <gtest/gtest.h>

#include <set>

#include "app/Game.h"
#include "FrameworkFixture.h"
#include "framework/VKR_GameController.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Register.h"
#include "platform/core/Binding.h"
#include "platform/core/Content.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/packages/Tween.h"
#include "platform/ui/Register.h"
#include "platform/ui/Text.h"

namespace {

using fwtest::FrameworkTest;

// Loads the GamePlay scene from the content folder and plays it as a player would, by pressing its
// buttons. PlayLevel writes the level and mode into the session, loads the scene and runs one
// frame; the tests then find objects by path and compare panels, texts, time scale and saved
// coins. Each load builds a new scene, so a controller or object pointer from before a load must
// be looked up again.
class LevelContentTest : public FrameworkTest {
protected:
    void SetUp() override {
        // Comes first because it creates the engine that InstallContentLoader is given below.
        FrameworkTest::SetUp();
        // The game's own scenes may use any of the game's types.
        mm::app::RegisterAllTypes(mm::Types());
        mm::SetContentRoot(MM_SOURCE_CONTENT_DIR);
        mm::InstallContentLoader(engine());
        mm::AudioListener::SetPause(false);
    }
    void TearDown() override {
        // The listener's pause is reached through static calls rather than the fixture's engine,
        // so it is cleared on both sides of a test; several tests pause the sound.
        mm::AudioListener::SetPause(false);
        FrameworkTest::TearDown();
    }
    void PlayLevel(int level, bool survival = false) {
        // The session has to be set before the load, since the new scene takes its level from
        // there.
        GameManager::Instance().CurrentLevel = level;
        GameManager::Instance().survivalMode = survival;
        // A failed ASSERT leaves only this helper, not the calling test, so callers that need the
        // controller check it for null themselves.
        ASSERT_TRUE(engine().LoadSceneNow("GamePlay")) << engine().lastLoadError();
        engine().RunFrames(1);
    }
    mm::GameObject* At(const std::string& path) {
        // Inactive objects must be found too: tests ask closed panels for activeSelf().
        mm::GameObject* go = engine().FindByPath(path, true);
        // An ASSERT is not possible in a function that returns a value, so a missing object is
        // reported here and null still goes back to the caller.
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    void Press(const std::string& path) {
        mm::GameObject* go = At(path);
        ASSERT_NE(go, nullptr);
        mm::Button* b = go->GetComponent<mm::Button>();
        ASSERT_NE(b, nullptr) << path;
        // Press() is called from code, so this check is what fails the test when a player could
        // not use the button.
        ASSERT_TRUE(b->IsClickable()) << path;
        b->Press();
    }
    std::string TextOf(const std::string& path) {
        mm::GameObject* go = At(path);
        // The marker keeps a missing object or Text apart from a Text that is empty.
        return go && go->GetComponent<mm::Text>() ? go->GetComponent<mm::Text>()->text : "<none>";
    }
    VKR_GameController* Controller() { return mm::FindObjectOfType<VKR_GameController>(); }
};

TEST_F(LevelContentTest, EveryLevelIsPlayableAndItsUiIsBound) {
    PlayLevel(1);
    VKR_GameController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->tag, "GameController");
    // The scene may hold more levels than are playable but not fewer, as the loop below reads
    // Levels[level - 1] up to PlayableLevels.
    EXPECT_GE(static_cast<int>(c->Levels.size()), c->PlayableLevels);

    // The six operations of the level UI are each bound to a button somewhere.
    std::set<std::string> bound;
    // Includes inactive buttons, because most of these operations sit on panels that start closed;
    // the set folds several buttons with the same operation into one entry.
    for (mm::Button* b : engine().FindObjectsOfType<mm::Button>(true))
        for (const mm::OpBinding& binding : b->onClick.bindings)
            if (binding.component == "VKR_GameController") bound.insert(binding.op);
    EXPECT_EQ(bound,
              (std::set<std::string>{"PauseGame", "ResumeGame", "ShowAds", "RetryLevel", "NextLevel", "MainMenu"}));

    // Every level starts cleanly: its objectives presented, nothing reported.
    for (int level = 1; level <= c->PlayableLevels; ++level) {
        SCOPED_TRACE(level);
        // Started before the load, so that warnings and errors raised while the scene loads and
        // starts fail the level as well.
        mm::LogCapture log;
        PlayLevel(level);
        c = Controller();
        ASSERT_NE(c, nullptr);
        for (const mm::LogLine& l : log.Lines()) EXPECT_EQ(l.level, mm::LogLevel::Info) << l.text;
        EXPECT_EQ(GameManager::Instance().Objectives,
                  static_cast<int>(c->Levels[static_cast<size_t>(level - 1)].Objectives.size()));
        EXPECT_EQ(c->FinishCount, 1);
        EXPECT_FALSE(TextOf("Canvas/InstructionText").empty());
    }
}

TEST_F(LevelContentTest, PauseMenuHelpAndExitOpenFromTheirButtons) {
    PlayLevel(1);
    Press("Canvas/PauseButton");
    EXPECT_TRUE(At("Canvas/PauseMenu")->activeSelf());
    EXPECT_EQ(mm::Time::timeScale(), 0);
    EXPECT_TRUE(mm::AudioListener::pause());
    const std::string frozen = TextOf("Canvas/TimerPanel/TimerText");
    // Five seconds at time scale 0 must leave the level's clock where it stood.
    engine().RunSeconds(5);
    EXPECT_EQ(TextOf("Canvas/TimerPanel/TimerText"), frozen);

    // The time scale is still 0 from here to the resume, so these panels have to open and close
    // without scaled time.
    Press("Canvas/PauseMenu/HelpButton");
    EXPECT_TRUE(At("Canvas/HelpScreen")->activeSelf());
    Press("Canvas/HelpScreen/CloseButton");
    EXPECT_FALSE(At("Canvas/HelpScreen")->activeSelf());
    Press("Canvas/PauseMenu/ExitButton");
    EXPECT_TRUE(At("Canvas/GameExit")->activeSelf());
    Press("Canvas/GameExit/NoButton");
    EXPECT_FALSE(At("Canvas/GameExit")->activeSelf());

    Press("Canvas/PauseMenu/ResumeButton");
    EXPECT_FALSE(At("Canvas/PauseMenu")->activeSelf());
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_FALSE(mm::AudioListener::pause());

    Press("Canvas/PauseButton");
    Press("Canvas/PauseMenu/ExitButton");
    Press("Canvas/GameExit/YesButton");
    EXPECT_TRUE(At("Canvas/LoadingScreen")->activeSelf());
    // The scene changes in the next frame, so the loading screen is checked before it, while the
    // old scene is still there.
    engine().RunFrames(1);
    EXPECT_EQ(engine().activeScene()->name, "MainMenu");
}

TEST_F(LevelContentTest, RetryAfterALossStartsTheSameLevelFresh) {
    PlayLevel(3);
    // Uses up one objective before the loss, so the comparison with Levels[2] further down proves
    // that a retry restores the full count.
    GameManager::Instance().TaskComplete();
    GameManager::Instance().GameLoose(0);
    engine().RunSeconds(5);
    EXPECT_TRUE(At("Canvas/LevelFailed")->activeSelf());
    EXPECT_EQ(mm::Time::timeScale(), 0);
    Press("Canvas/LevelFailed/RetryButton");
    engine().RunFrames(2);
    EXPECT_EQ(engine().activeScene()->name, "GamePlay");
    VKR_GameController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->currentLevel, 3);
    EXPECT_EQ(c->FinishCount, 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    EXPECT_EQ(GameManager::Instance().Objectives, static_cast<int>(c->Levels[2].Objectives.size()));
    EXPECT_FALSE(At("Canvas/LevelFailed")->activeSelf());
    EXPECT_EQ(mm::Time::timeScale(), 1);
}

TEST_F(LevelContentTest, TrainingLevelWantsTheTutorialAndItsScoreInEveryMode) {
    // Level 5 promises the tutorial and 300 points: the tutorial alone is one objective, and only the
    // score target reached by the kills wins the level.
    const struct {
        const char* mode;
        // A pointer to member lets one loop body switch on a different flag in each round.
        bool GameManager::*flag;
        const char* total;  // a first win of a survival level pays 1000, the other modes 500
    } modes[] = {{"survival", &GameManager::survivalMode, "1000"},
                 {"bus", &GameManager::busMode, "500"},
                 {"robot", &GameManager::robotMode, "500"},
                 {"war", &GameManager::warMode, "500"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        GameManager& gm = GameManager::Instance();
        // The session lives on between rounds, so the flag of the previous mode must be cleared
        // first.
        gm.survivalMode = gm.busMode = gm.robotMode = gm.warMode = false;
        gm.*m.flag = true;
        gm.CurrentLevel = 5;
        ASSERT_TRUE(engine().LoadSceneNow("GamePlay")) << engine().lastLoadError();
        engine().RunFrames(1);
        // Read anew in each round because the save is shared by all four: it grows by 1000 for
        // survival and then by 500 three times.
        const int coinsBefore = SaveData::Instance->Coins;
        EXPECT_EQ(gm.Objectives, 2);
        EXPECT_EQ(TextOf("Canvas/InstructionText"), "Finish the training");

        EXPECT_TRUE(At("Canvas/TutorialPanel/Message1")->activeInHierarchy());
        Press("Canvas/TutorialPanel/Message1/ContinueButton");
        EXPECT_FALSE(At("Canvas/TutorialPanel")->activeSelf());
        // Just past the tutorial's three-second gap, after which the second message may appear.
        engine().RunSeconds(3.1);
        EXPECT_TRUE(At("Canvas/TutorialPanel/Message2")->activeInHierarchy());
        Press("Canvas/TutorialPanel/Message2/ContinueButton");
        engine().RunSeconds(3.1);
        EXPECT_EQ(gm.Objectives, 1) << "the tutorial is one objective of two";
        EXPECT_EQ(TextOf("Canvas/InstructionText"), "Score 300 points");
        // Well beyond the delay of a win, so a level wrongly counted as won would show its screen
        // by now.
        engine().RunSeconds(6);
        EXPECT_FALSE(At("Canvas/LevelComplete")->activeSelf()) << "not won with score 0";
        EXPECT_EQ(SaveData::Instance->Coins, coinsBefore);

        // The kill that brings the score to the target completes the second objective.
        auto* spawner = mm::FindObjectOfType<Enemy_Wave_Spawner>();
        ASSERT_NE(spawner, nullptr);
        // The score is set by hand and the spawner's check called directly, which stands for the
        // deciding kill without playing a wave.
        gm.currentScore = 300;
        spawner->Check_Wave_killed();
        EXPECT_EQ(gm.Objectives, 0);
        engine().RunSeconds(4);
        EXPECT_TRUE(At("Canvas/LevelComplete")->activeSelf());
        EXPECT_EQ(TextOf("Canvas/LevelComplete/TotalText"), m.total);
        EXPECT_EQ(SaveData::Instance->Coins, coinsBefore + std::stoi(m.total));
    }
    // Level 5 is entry 4; the survival round set it.
    EXPECT_TRUE(SaveData::Instance->LevelReward[4]);

    // The star grows in on real time while the finished level stands still.
    mm::GameObject* star = At("Canvas/LevelComplete/Star");
    ASSERT_NE(star->GetComponent<mm::TweenAnimation>(), nullptr);
    EXPECT_EQ(mm::Time::timeScale(), 0);
    engine().RunSeconds(1);
    EXPECT_NEAR(star->transform()->localScale().x, 1, 1e-3);
}

TEST_F(LevelContentTest, LastPlayableLevelShowsTheFinalScreenAndHasNoNextLevel) {
    PlayLevel(6);
    while (GameManager::Instance().Objectives > 0) GameManager::Instance().TaskComplete();
    engine().RunSeconds(5);
    EXPECT_TRUE(At("Canvas/FinalComplete")->activeSelf());
    EXPECT_FALSE(At("Canvas/LevelComplete")->activeSelf());
    // The save starts empty of coins, so this is the fixed 500 of the final screen.
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    // Called directly and expected to do nothing: level 6 stays current and no loading screen
    // opens.
    Controller()->NextLevel();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 6);
    EXPECT_FALSE(At("Canvas/LoadingScreen")->activeSelf());
}

}  // namespace
