// The level controller's first frame, its objective sequence and the countdown of timed levels, on a
// scene built in code and run on the simulated clock.
#include <gtest/gtest.h>

#include "LevelRig.h"
#include "framework/SaveData.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace {

using fwtest::LevelRecipe;
using fwtest::LevelTest;

// Each recipe has its own place in the order of objective counts 2, 1, 3, 1, 2, and three occurs
// once, so the later count of 3 can only come from the chosen level. Level numbers start at 1:
// level 3 is index 2 in the list of roots.
TEST_F(LevelTest, FirstFrameKeepsOnlyTheChosenLevel) {
    AddLevel({.objectives = 2});
    AddLevel({.objectives = 1});
    AddLevel({.objectives = 3});
    AddLevel({.objectives = 1});
    AddLevel({.objectives = 2});
    // Taken before the first frame, because that frame destroys the other level objects; a
    // reference can still be asked afterwards whether its object is alive.
    std::vector<mm::Ref<mm::GameObject>> roots;
    for (auto& l : c->Levels) roots.push_back(l.LevelObject);
    GameManager& gm = GameManager::Instance();
    // Leftovers of an earlier session. Without these values the checks for an empty status and
    // zero counts would pass even if the start reset nothing.
    gm.GameStatus = "Loose";
    gm.coinsCount = 4;
    gm.currentScore = 90;
    gm.SeesionOver = true;
    mm::GameObject* menuMusic = engine().CreateObject("MainMenu-SFX");
    // Marked to survive scene loads, so it is the start of the level that has to remove it.
    engine().DontDestroyOnLoad(menuMusic);
    mm::Ref<mm::GameObject> menuMusicRef = menuMusic;

    Play(3);
    EXPECT_EQ(c->currentLevel, 3);
    for (size_t i = 0; i < roots.size(); ++i) {
        if (i == 2) {
            ASSERT_TRUE(roots[i].Alive());
            EXPECT_TRUE(roots[i]->activeSelf());
        } else {
            EXPECT_FALSE(roots[i].Alive()) << "level " << i + 1 << " left the scene";
        }
    }
    EXPECT_EQ(gm.Objectives, 3);
    // Counts the objectives presented so far, so it is already 1 once the first marker is shown.
    EXPECT_EQ(c->FinishCount, 1);
    EXPECT_TRUE(Marker(1)->activeSelf());
    EXPECT_FALSE(Marker(2)->activeSelf());
    EXPECT_FALSE(Marker(3)->activeSelf());
    EXPECT_EQ(instruction->text, "Objective 1");
    EXPECT_EQ(gm.GameStatus, "");
    EXPECT_EQ(gm.coinsCount, 0);
    EXPECT_EQ(gm.currentScore, 0);
    EXPECT_FALSE(gm.SeesionOver);
    EXPECT_FALSE(menuMusicRef.Alive()) << "the menus' music stops when a level starts";
    EXPECT_FALSE(c->isTimerEnabled);
    EXPECT_FALSE(timerPanel->activeSelf());
    for (mm::GameObject* screen :
         {levelComplete, finalComplete, levelFailed, gameExit, loadingScreen, pauseMenu, helpScreen})
        EXPECT_FALSE(screen->activeSelf()) << screen->name;
    EXPECT_EQ(mm::App().targetFrameRate(), 300);
    EXPECT_EQ(mm::App().vSyncCount(), 0);
    EXPECT_EQ(mm::App().sleepTimeout(), mm::SleepTimeout::NeverSleep);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(mm::FileExists(savePath())) << "the level loads the save once when no screen did";

    // The effects audio object sits under SFXController, where it stands.
    ASSERT_TRUE(c->FX_AudioSource.Alive());
    EXPECT_EQ(c->FX_AudioSource->name, "FX_AudioSource");
    EXPECT_EQ(c->FX_AudioSource->transform()->parent(), c->AudioSource_Parent->transform());
    EXPECT_LT(mm::Vector3::Distance(c->FX_AudioSource->transform()->position(), {1, 2, 3}), 1e-5f);
    ASSERT_NE(c->FX_AudioSource->GetComponent<mm::AudioSource>(), nullptr);
    EXPECT_EQ(c->FX_AudioSource->GetComponent<mm::AudioSource>()->priority(), 128);
}

// Calls Start directly, without running a frame, so the listener and the time scale are read
// exactly as Start leaves them.
TEST_F(LevelTest, FirstFrameAppliesTheSoundSwitchAndReleasesTime) {
    for (bool soundOn : {false, true}) {
        // Has to come before the switch is set, since a reset afterwards would discard the value
        // under test.
        GameManager::ResetForTests();
        GameManager::Instance().SoundOn = soundOn;
        // Begins each pass in the opposite of the expected state: with sound on the listener
        // starts paused and must end unpaused, and the other way round. A Start that left it alone
        // would fail both passes.
        mm::AudioListener::SetPause(soundOn);
        mm::Time::SetTimeScale(0);
        c->Start();
        EXPECT_EQ(mm::AudioListener::pause(), !soundOn);
        EXPECT_EQ(mm::Time::timeScale(), 1);
    }
}

TEST_F(LevelTest, ItemsMoveToTheirSpawnPoints) {
    // The reference points into the Levels vector, so it holds only until another level is added.
    Level_Data& level = AddLevel({});
    mm::GameObject* crate = Child(level.LevelObject.Get(), "Crate");
    mm::GameObject* spawn = engine().CreateObject("CrateSpawn");
    spawn->transform()->SetPosition({4, 0, 9});
    spawn->transform()->SetEulerAngles({0, 90, 0});
    // Paired before the first frame, since that is when items are placed. The spawn point is
    // outside the level's own object.
    level.Items.push_back({crate, spawn->transform()});
    Play(1);
    EXPECT_LT(mm::Vector3::Distance(crate->transform()->position(), {4, 0, 9}), 1e-5f);
    EXPECT_LT(mm::Quaternion::Angle(crate->transform()->rotation(), spawn->transform()->rotation()), 0.01f);
}

// One faulty level and the log entry it must produce.
struct SetupFault {
    const char* name;
    LevelRecipe recipe;
    int blankInstruction;  // index of the objective whose instruction is blanked, or -1
    // Severity of the expected entry, not a level number.
    mm::LogLevel level;
    std::string text;
};

TEST_F(LevelTest, ContentFaultsAreLoggedAndTheLevelGoesOn) {
    const SetupFault cases[] = {
        {"no objectives",
         {.objectives = 0},
         -1,
         mm::LogLevel::Error,
         "No Objectives have been defined in the inspector !"},
        {"empty instruction",
         {.objectives = 2},
         0,
         mm::LogLevel::Warning,
         "Please write insctruction for Level->2 Objective->1 in the inspector !"},
        {"second instruction empty",
         {.objectives = 2},
         1,
         mm::LogLevel::Warning,
         "Please write insctruction for Level->2 Objective->2 in the inspector !"},
        {"rewards without bands",
         {.objectives = 1, .giveReward = true},
         -1,
         mm::LogLevel::Error,
         "No Rewards have been defined in the inspector !"},
    };
    // All cases share one controller and call Init directly, so each pass has to put back the
    // state that the previous one changed.
    for (const SetupFault& f : cases) {
        SCOPED_TRACE(f.name);
        // AddLevel numbers a level by the size of this list, so emptying it makes the numbering
        // start at 1 again.
        c->Levels.clear();
        // A sound level in front makes the faulty one number 2, which is the number the expected
        // messages contain.
        AddLevel({});
        Level_Data& level = AddLevel(f.recipe);
        if (f.blankInstruction >= 0) level.Objectives[static_cast<size_t>(f.blankInstruction)].Instruction.clear();
        GameManager::Instance().CurrentLevel = 2;
        // The previous pass may have advanced this count, and a new level has to be presented from
        // its first objective.
        c->FinishCount = 0;
        mm::LogCapture log;
        c->Init();
        EXPECT_TRUE(log.Contains(f.level, f.text));
        // Exactly one entry per fault. The case with the second instruction blank also shows that
        // Init reports objectives whose turn has not come yet.
        EXPECT_EQ(log.Count(f.text), 1);
        EXPECT_EQ(GameManager::Instance().Objectives, f.recipe.objectives);
    }
}

TEST_F(LevelTest, ALevelTheSceneDoesNotHaveIsReportedNotIndexed) {
    // Both levels are timed and have objectives, so the zero counts and the disabled timer below
    // cannot come from their content. Marker must not be used here, as it would index past the end
    // of Levels.
    AddLevels(2, {.objectives = 2, .timed = true, .seconds = 30});
    mm::LogCapture log;
    Play(3);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "Level 3 does not exist: the scene defines 2 levels !"));
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
    EXPECT_FALSE(c->isTimerEnabled);
    EXPECT_EQ(c->FinishCount, 0);
    // Nothing to win or lose by time; a loss still ends the level.
    GameManager::Instance().GameLoose(0);
    RunUntilFrozen();
    EXPECT_TRUE(levelFailed->activeSelf());
}

TEST_F(LevelTest, ObjectivesArePresentedOneAfterAnother) {
    AddLevel({.objectives = 3});
    Play(1);
    GameManager& gm = GameManager::Instance();
    struct Step {
        int objectives, finishCount;
        bool m1, m2, m3;
        const char* text;
    };
    // The first row is the state after the first frame, and each later row follows one more
    // TaskComplete. The finish count stops at 3, because the last completion has no further
    // objective to present.
    const Step steps[] = {
        {3, 1, true, false, false, "Objective 1"},
        {2, 2, false, true, false, "Objective 2"},
        {1, 3, false, false, true, "Objective 3"},
        {0, 3, false, false, false, "Objective 3"},  // won: the last marker goes, the text stays
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // No frame runs between the steps, so markers, count and text must change within this
        // call.
        if (i > 0) gm.TaskComplete();
        const Step& s = steps[i];
        EXPECT_EQ(gm.Objectives, s.objectives);
        EXPECT_EQ(c->FinishCount, s.finishCount);
        EXPECT_EQ(Marker(1)->activeSelf(), s.m1);
        EXPECT_EQ(Marker(2)->activeSelf(), s.m2);
        EXPECT_EQ(Marker(3)->activeSelf(), s.m3);
        EXPECT_EQ(instruction->text, s.text);
    }
    RunUntilFrozen();
    EXPECT_TRUE(levelComplete->activeSelf());
}

TEST_F(LevelTest, MissingMarkersAreSkipped) {
    Level_Data& level = AddLevel({.objectives = 2});
    // The marker is destroyed before the reference is cleared, since a null reference could no
    // longer lead to it.
    mm::DestroyImmediate(level.Objectives[0].FinishPoint.Get());
    level.Objectives[0].FinishPoint = nullptr;
    mm::LogCapture log;
    Play(1);
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(Marker(2)->activeSelf());
    EXPECT_EQ(instruction->text, "Objective 2");
    EXPECT_FALSE(log.Contains(mm::LogLevel::Error, "Exception"));
}

// ---------------------------------------------------------------- countdown

TEST_F(LevelTest, CountdownShowsTimeLeftTurnsRedAndLosesAtZero) {
    // The first tick falls on the first frame, so after t seconds floor(t) + 1 ticks have passed.
    // At 4.5 s that is 5 ticks and 20 - 5 = 15 left, the first value shown in red with the sound
    // on; at 19.5 s it is 20 ticks and the level is lost.
    AddLevel({.objectives = 1, .timed = true, .seconds = 20});
    music->AddComponent<mm::AudioSource>();
    Play(1);
    EXPECT_TRUE(c->isTimerEnabled);
    EXPECT_TRUE(timerPanel->activeSelf());
    EXPECT_EQ(timerText->text, "00:19") << "the first tick comes with the first frame";
    const mm::Color startColour = timerText->color;

    struct Moment {
        double at;  // scaled seconds since the first frame
        const char* shown;
        bool red, countDownOn;
        const char* status;
    };
    const Moment moments[] = {
        {0.5, "00:19", false, false, ""},      {3.5, "00:16", false, false, ""}, {4.5, "00:15", true, true, ""},
        {14.5, "00:05", true, true, ""},       {18.5, "00:01", true, true, ""},  {19.5, "00:00", true, false, "Loose"},
        {25.5, "00:00", true, false, "Loose"},
    };
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.shown);
        // The moments are absolute while RunSeconds takes a span, so going from 0.5 to 3.5 runs 3
        // seconds. Sampling at half seconds keeps the checks clear of the ticks.
        engine().RunSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(timerText->text, m.shown);
        EXPECT_EQ(timerText->color == mm::Color::red(), m.red);
        if (!m.red) {
            EXPECT_EQ(timerText->color, startColour);
        }
        EXPECT_EQ(countDown->activeSelf(), m.countDownOn);
        EXPECT_EQ(GameManager::Instance().GameStatus, m.status);
    }
    EXPECT_EQ(c->minutes, 0);
    EXPECT_EQ(c->seconds, 0);
    EXPECT_TRUE(levelFailed->activeSelf());
    EXPECT_FALSE(music->activeSelf());
}

TEST_F(LevelTest, CountdownDisplayFormats) {
    AddLevel({.objectives = 1, .timed = true, .seconds = 30});
    Play(1);
    // Removes the scheduled ticks, so the time left changes only through the calls in the loop.
    c->CancelInvoke();
    struct Case {
        float left;  // seconds before the tick
        const char* shown;
    };
    // Below zero the sign goes in front; 1 s left reaches 00:00 and ends the level, so it comes last.
    const Case cases[] = {{120, "01:59"}, {20, "00:19"}, {605, "10:04"}, {60, "00:59"}, {0, "00:-01"}, {1, "00:00"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        // A tick takes off one second before it draws: 605 becomes 604, which is 10 minutes and 4
        // seconds, shown as 10:04.
        c->LevelTime = k.left;
        c->GameTimer();
        EXPECT_EQ(timerText->text, k.shown);
        EXPECT_EQ(c->time, k.shown);
    }
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
}

TEST_F(LevelTest, TimedLevelWithoutTimeIsNeverLost) {
    // Minutes and seconds stay 0, so the first tick goes straight to -1 and never lands on zero,
    // the value that loses a level.
    AddLevel({.objectives = 1, .timed = true});
    Play(1);
    engine().RunSeconds(15);
    EXPECT_EQ(c->LevelTime, -1) << "one count below zero, then no more";
    EXPECT_EQ(timerText->text, "00:-01");
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    EXPECT_FALSE(levelFailed->activeSelf());
}

TEST_F(LevelTest, TimedLevelWithoutObjectivesDoesNotCount) {
    AddLevel({.objectives = 0, .timed = true, .seconds = 10});
    Play(1);
    // Longer than the level's 10 seconds, so a running countdown would have reached zero. The text
    // still shows the full time, which is drawn without a tick.
    engine().RunSeconds(15);
    EXPECT_EQ(c->LevelTime, 10);
    EXPECT_EQ(timerText->text, "00:10");
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
}

TEST_F(LevelTest, PausedCountdownNeitherCountsNorRedraws) {
    AddLevel({.objectives = 1, .timed = true, .seconds = 30});
    Play(1);
    engine().RunSeconds(4.5);
    EXPECT_EQ(timerText->text, "00:25");
    GameManager::Instance().PauseTimer();
    EXPECT_TRUE(c->TimerPaused);
    // A text the timer would never write, so any redraw during the pause would show.
    timerText->text = "drawn over";
    engine().RunSeconds(10);
    EXPECT_EQ(c->LevelTime, 25);
    EXPECT_EQ(timerText->text, "drawn over");
    EXPECT_EQ(mm::Time::timeScale(), 1) << "the timer pause leaves time alone";
    GameManager::Instance().ResumeTimer();
    // One second spans a single tick, so the count goes on from 25 to 24 and the ten paused
    // seconds are not caught up.
    engine().RunSeconds(1);
    EXPECT_EQ(c->LevelTime, 24);
    EXPECT_EQ(timerText->text, "00:24");
}

TEST_F(LevelTest, CountdownStopsWhileTimeIsFrozen) {
    AddLevel({.objectives = 1, .timed = true, .seconds = 30});
    Play(1);
    // Unlike PauseTimer, this stops time itself, and the ticks run on scaled time. The display
    // therefore keeps the 00:29 of the first tick.
    c->PauseGame();
    engine().RunSeconds(10);
    EXPECT_EQ(timerText->text, "00:29");
    c->ResumeGame();
    engine().RunSeconds(1.5);
    EXPECT_EQ(timerText->text, "00:28");
}

TEST_F(LevelTest, WinningStopsTheCountdownAndItsSound) {
    AddLevel({.objectives = 1, .timed = true, .seconds = 30});
    Play(1);
    // Twenty ticks leave 10 seconds, late enough for the countdown sound to be on, so the check
    // after the win sees it being switched off.
    engine().RunSeconds(19.5);
    EXPECT_EQ(timerText->text, "00:10");
    EXPECT_TRUE(countDown->activeSelf());
    // The only objective, so this call wins the level. The next three checks run before another
    // frame does.
    GameManager::Instance().TaskComplete();
    EXPECT_FALSE(countDown->activeSelf());
    EXPECT_FALSE(c->IsInvoking("GameTimer"));
    EXPECT_TRUE(c->TimerPaused);
    // Outlasts the rig's win delay of 2 seconds, so the completion screen is up, and would hold
    // several ticks if the countdown were still scheduled.
    engine().RunSeconds(5);
    EXPECT_EQ(timerText->text, "00:10");
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
    EXPECT_TRUE(levelComplete->activeSelf());
}

}  // namespace
