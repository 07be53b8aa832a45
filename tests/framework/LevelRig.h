#pragma once
// A gameplay scene built in code around one VKR_GameController: every screen, text and sound object the
// controller needs, and levels added by the test. The controller starts on the first frame run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/VKR_AdsManager.h"
#include "framework/VKR_GameController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fwtest {

/// How a level of the rig is made.
struct LevelRecipe {
    int objectives = 1;              ///< objectives, each with a marker and the instruction "Objective k"
    bool timed = false;              ///< isTimeBased
    int minutes = 0;                 ///< Minutes
    int seconds = 0;                 ///< Seconds
    bool giveReward = false;         ///< GiveReward
    std::vector<Reward_Data> bands;  ///< RewardLevels
};

/// A test with a level scene made in code.
class LevelTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        mm::AudioListener::SetPause(false);
        controllerObject = engine().CreateObject("LevelController");
        controllerObject->tag = "GameController";
        c = controllerObject->AddComponent<VKR_GameController>();
        mm::GameObject* sfx = engine().CreateObject("SFXController");
        sfx->transform()->SetPosition({1, 2, 3});
        music = Child(sfx, "BGMusic");
        countDown = Child(sfx, "CountDown", false);
        c->SFX_Elements.BGMusicLoops = {music};
        c->SFX_Elements.CountDown = countDown;

        mm::GameObject* canvas = engine().CreateObject("Canvas");
        Game_Dialogues& d = c->Game_Elements;
        d.LevelComplete = levelComplete = Child(canvas, "LevelComplete");
        d.FinalComplete = finalComplete = Child(canvas, "FinalComplete");
        d.LevelFailed = levelFailed = Child(canvas, "LevelFailed");
        d.ReasonObject = reasonObject = Child(levelFailed, "ReasonPanel", false);
        d.GameOverLogo = logo = Child(reasonObject, "ReasonIcon")->AddComponent<mm::Image>();
        d.GameOverText = reasonText = TextAt(reasonObject, "ReasonText");
        d.GameExit = gameExit = Child(canvas, "GameExit");
        d.PauseMenu = pauseMenu = Child(canvas, "PauseMenu");
        d.HelpScreen = helpScreen = Child(canvas, "HelpScreen");
        d.LoadingScreen = loadingScreen = Child(canvas, "LoadingScreen");
        d.Timer = timerPanel = Child(canvas, "TimerPanel");
        d.Timer_txt = timerText = TextAt(timerPanel, "TimerText");
        d.InstructionText = instruction = TextAt(canvas, "InstructionText");
        c->rewardtxt = rewardText = TextAt(levelComplete, "RewardText");
        c->bonusrewrd = bonusText = TextAt(levelComplete, "BonusText");
        c->totalrewrd = totalText = TextAt(levelComplete, "TotalText");
        c->star = star = Child(levelComplete, "Star", false);
        c->GameWinDelay = 2;
        c->GameLooseDelay = 3;
        levelsRoot = engine().CreateObject("Levels");
    }
    void TearDown() override {
        VKR_AdsManager::SetInterstitialHandler({});
        mm::AudioListener::SetPause(false);
        FrameworkTest::TearDown();
    }

    /// A child object of parent.
    mm::GameObject* Child(mm::GameObject* parent, const std::string& name, bool active = true) {
        mm::GameObject* go = engine().CreateObject(name);
        go->transform()->SetParent(parent->transform());
        go->SetActive(active);
        return go;
    }
    /// A child with a Text showing "-".
    mm::Text* TextAt(mm::GameObject* parent, const std::string& name) {
        mm::Text* t = Child(parent, name)->AddComponent<mm::Text>();
        t->text = "-";
        return t;
    }

    /// Adds level number Levels.size() + 1; its content is the object Levels/LevelN with one marker
    /// per objective (FinishPoint1..).
    Level_Data& AddLevel(const LevelRecipe& recipe) {
        const std::string n = std::to_string(c->Levels.size() + 1);
        mm::GameObject* root = Child(levelsRoot, "Level" + n, false);
        Level_Data level;
        level.LevelObject = root;
        for (int k = 1; k <= recipe.objectives; ++k)
            level.Objectives.push_back(
                {Child(root, "FinishPoint" + std::to_string(k)), "Objective " + std::to_string(k)});
        level.isTimeBased = recipe.timed;
        level.Minutes = recipe.minutes;
        level.Seconds = recipe.seconds;
        level.GiveReward = recipe.giveReward;
        level.RewardLevels = recipe.bands;
        c->Levels.push_back(level);
        return c->Levels.back();
    }
    /// Adds n plain levels of one objective.
    void AddLevels(int n, const LevelRecipe& recipe = {}) {
        for (int i = 0; i < n; ++i) AddLevel(recipe);
    }
    /// Plays level `number` from its first frame.
    void Play(int number) {
        GameManager::Instance().CurrentLevel = number;
        engine().RunFrames(1);
    }
    /// The marker of objective k (1-based) of the current level.
    mm::GameObject* Marker(int k) {
        return c->Levels[static_cast<size_t>(c->currentLevel - 1)]
            .Objectives[static_cast<size_t>(k - 1)]
            .FinishPoint.Get();
    }
    /// Runs frames until the end-of-level sequence has frozen the game (or `limit` seconds passed).
    void RunUntilFrozen(double limit = 20) {
        const double end = engine().clock().unscaledTime + limit;
        while (mm::Time::timeScale() != 0 && engine().clock().unscaledTime < end) engine().RunFrames(1);
    }
    /// Completes every objective still open.
    void CompleteAll() {
        while (GameManager::Instance().Objectives > 0) GameManager::Instance().TaskComplete();
    }

    VKR_GameController* c = nullptr;
    mm::GameObject* controllerObject = nullptr;
    mm::GameObject *music = nullptr, *countDown = nullptr, *levelsRoot = nullptr, *star = nullptr;
    mm::GameObject *levelComplete = nullptr, *finalComplete = nullptr, *levelFailed = nullptr, *reasonObject = nullptr;
    mm::GameObject *gameExit = nullptr, *pauseMenu = nullptr, *helpScreen = nullptr, *loadingScreen = nullptr;
    mm::GameObject* timerPanel = nullptr;
    mm::Text *timerText = nullptr, *instruction = nullptr, *reasonText = nullptr;
    mm::Text *rewardText = nullptr, *bonusText = nullptr, *totalText = nullptr;
    mm::Image* logo = nullptr;
};

}  // namespace fwtest
