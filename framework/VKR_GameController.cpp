/*
 * Runs one level of the gameplay scene from set-up to payout. Start clears the session's per-level
 * state, then Init picks the level, hides the screens, keeps only that level's content and starts
 * the countdown on timed levels. After that GameManager's Objectives and GameStatus steer it:
 * OnLevelCheck presents the next objective or, once, ends the level. The end plays out in the
 * OnLevelStatus coroutine, which stops the timer, shows the result, pays a win, and then freezes
 * sound and time. FinishCount, LevelTime and levelEnded_ carry the state between these calls.
 */
#include "framework/VKR_GameController.h"

#include <cmath>
#include <cstdlib>

#include "framework/GameManager.h"
#include "framework/Saturating.h"
#include "framework/SaveData.h"
#include "framework/ScreenStart.h"
#include "framework/VKR_AdsManager.h"
#include "framework/VKR_SaveLoad.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/Tween.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The GameStatus value that means the level is lost; the timer, OnLevelCheck and OnLevelStatus all
// compare against it.
constexpr const char* kLost = "Loose";
constexpr const char* kMenuMusic = "MainMenu-SFX";
constexpr const char* kSfxParent = "SFXController";
constexpr const char* kFxAudio = "FX_AudioSource";
constexpr int kTargetFrameRate = 300;
constexpr int kEffectsPriority = 128;
// The countdown turns red and its sound plays over the last seconds.
constexpr float kCountDownSeconds = 15;
// The game-over reason of a level lost by time (0 is a destroyed form, 1 a fall into water): the loss
// screen names the cause.
constexpr int kTimeUpReason = 2;
// Real seconds the result screen plays before the game freezes.
constexpr float kResultSeconds = 1.25f;

// Fixed coins of a win.
constexpr int kFinalLevelCoins = 500;
// Paid once per survival level, as recorded in SaveData::LevelReward; a repeated win pays only the
// bonus for coins picked up.
constexpr int kSurvivalFirstWinCoins = 1000;
constexpr int kSurvivalCoinBonus = 50;
constexpr int kOtherModeCoins = 500;
constexpr int kOtherModeCoinBonus = 20;

// Two digits at least, the sign in front ("05", "-01"), as the countdown shows them.
std::string TwoDigits(int v) {
    // The sign is taken off first so that only digits are padded: -1 becomes "1", then "01", then
    // "-01", while 125 stays "125".
    const std::string digits = std::to_string(std::abs(v));
    return (v < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

void Show(const mm::Ref<mm::GameObject>& go) {
    go->SetActive(true);
}
void Hide(const mm::Ref<mm::GameObject>& go) {
    go->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void VKR_GameController::Start() {
    GameManager& gm = GameManager::Instance();
    // GameManager outlives the scene, so the last level's results are cleared before anything
    // tests them. A leftover loss status would hold the countdown still and make OnLevelCheck
    // treat the new level as lost.
    gm.GameStatus.clear();
    gm.coinsCount = 0;
    gm.currentScore = 0;
    if (gm.SeesionOver) gm.SeesionOver = false;
    mm::Time::SetTimeScale(1);
    sound = mm::Find(kMenuMusic);
    // Destroyed at once, not at the end of the frame, so the menu's music does not run on into the
    // level. The object is absent when the level was started without that music.
    if (sound) mm::DestroyImmediate(sound.Get());
    CheckSound();
    Init();
    mm::App().SetTargetFrameRate(kTargetFrameRate);
    mm::App().SetVSyncCount(0);
    mm::App().SetSleepTimeout(mm::SleepTimeout::NeverSleep);
    // Creates the effects object under the very name the next line searches for, so the two must
    // stay in this order; PlayEffect depends on the result.
    InitializeAudio(kFxAudio);
    FX_AudioSource = mm::Find(kFxAudio);
}

// The order matters: SpecifyCurrentLevel sets the number by which CurrentLevelData picks the level
// for all later steps, and ActivateLevel sets LevelTime before LevelSpecificDecisions starts the
// timer that counts it down.
void VKR_GameController::Init() {
    // Covers a run that begins in this scene, where no earlier screen has loaded the save file.
    if (!GameManager::Instance().Initialized) InitializeGame();
    SpecifyCurrentLevel();
    InitializeLevel();
    ActivateLevel();
    LevelSpecificDecisions();
}

void VKR_GameController::InitializeGame() {
    InitializeSession();
}

void VKR_GameController::SpecifyCurrentLevel() {
    // The copy stays at the level being played even after NextLevel has raised the session's
    // number.
    currentLevel = GameManager::Instance().CurrentLevel;
}

void VKR_GameController::InitializeAudio(std::string name) {
    AudioSource_Parent = mm::Find(kSfxParent);
    mm::GameObject* fx = mm::GameObject::Create(std::move(name));
    // Without the parent the effects still play, from the scene root.
    if (AudioSource_Parent) {
        const mm::Transform* parent = AudioSource_Parent->transform();
        fx->transform()->SetPositionAndRotation(parent->position(), parent->rotation());
        fx->transform()->SetParent(AudioSource_Parent->transform());
    } else {
        mm::LogError(std::string("No object named ") + kSfxParent +
                     " in the scene: level sounds play from the scene root");
    }
    fx->AddComponent<mm::AudioSource>()->SetPriority(kEffectsPriority);
}

void VKR_GameController::InitializeLevel() {
    mm::Time::SetTimeScale(1);
    // These screens must all be set in content: unlike the optional finish points, none is tested
    // before use.
    Hide(Game_Elements.LevelComplete);
    Hide(Game_Elements.FinalComplete);
    Hide(Game_Elements.LevelFailed);
    Hide(Game_Elements.GameExit);
    Hide(Game_Elements.LoadingScreen);
    Hide(Game_Elements.PauseMenu);
    Hide(Game_Elements.HelpScreen);

    Level_Data* level = CurrentLevelData();
    // A number outside the list does not stop the set-up: the later steps accept a null level and
    // end up with zero objectives, zero time and no countdown.
    if (!level) {
        mm::LogError("Level " + std::to_string(currentLevel) + " does not exist: the scene defines " +
                     std::to_string(Levels.size()) + " levels !");
        return;
    }
    if (level->Objectives.empty()) {
        mm::LogError("No Objectives have been defined in the inspector !");
    } else {
        for (size_t i = 0; i < level->Objectives.size(); ++i) {
            const Objectives_Info& objective = level->Objectives[i];
            // All markers start hidden, whatever the scene shows; ActivateFinishPoint then brings
            // them up one at a time.
            if (objective.FinishPoint) Hide(objective.FinishPoint);
            if (objective.Instruction.empty())
                mm::LogWarning("Please write insctruction for Level->" +
                               std::to_string(GameManager::Instance().CurrentLevel) + " Objective->" +
                               std::to_string(i + 1) + " in the inspector !");
        }
    }
    // Both references of an entry are dereferenced here, so each item needs an object and a spawn
    // point.
    for (const ItemSpawner& item : level->Items) SetItemPosition(*item.Item, *item.SpawnPoint);
    if (level->GiveReward && level->RewardLevels.empty())
        mm::LogError("No Rewards have been defined in the inspector !");
}

void VKR_GameController::ActivateLevel() {
    for (size_t i = 0; i < Levels.size(); ++i) {
        // The list counts from 0 and levels from 1: level 3 keeps entry 2 and destroys the others.
        // Playing another level therefore takes a fresh load of the scene.
        if (static_cast<int>(i) == currentLevel - 1)
            Show(Levels[i].LevelObject);
        else
            mm::Destroy(Levels[i].LevelObject);
    }
    const Level_Data* level = CurrentLevelData();
    // Hands the session the number of objectives still to complete; OnLevelCheck reads 1 or more
    // as a running level and 0 as a win.
    GameManager::Instance().Objectives = ObjectiveCount();
    LevelTime = level ? static_cast<float>(level->TotalSeconds()) : 0;
}

void VKR_GameController::LevelSpecificDecisions() {
    const Level_Data* level = CurrentLevelData();
    // FinishCount is still 0 here, so this call shows the first marker and the first instruction.
    if (ObjectiveCount() > 0) ActivateFinishPoint();
    isTimerEnabled = level && level->isTimeBased;
    Game_Elements.Timer->SetActive(isTimerEnabled);
    // The first tick comes without delay and already takes off a second, so a level of 90 seconds
    // begins its display at 01:29.
    if (isTimerEnabled) InvokeRepeating("GameTimer", 0, 1);
}

void VKR_GameController::SetItemPosition(mm::GameObject& Item, const mm::Transform& Position) {
    Item.transform()->SetPosition(Position.position());
    Item.transform()->SetRotation(Position.rotation());
}

void VKR_GameController::ActivateFinishPoint() {
    Level_Data* level = CurrentLevelData();
    const int n = ObjectiveCount();
    // Nothing to present, or everything presented and the last marker already handled.
    if (!level || n == 0 || FinishCount > n) return;
    auto& objectives = level->Objectives;
    // FinishCount is the number of objectives presented so far. With two objectives, the call at 0
    // shows marker 1 and its text, the call at 1 swaps marker 1 for marker 2 and shows the second
    // text, and the call at 2 hides marker 2.
    if (FinishCount == 0) {
        if (objectives[0].FinishPoint) Show(objectives[0].FinishPoint);
        ShowInstruction();
    } else if (FinishCount == n) {
        // FinishCount stays at n in this branch, so a further call merely hides the same marker
        // again.
        if (objectives[n - 1].FinishPoint) Hide(objectives[n - 1].FinishPoint);
    } else {
        if (objectives[FinishCount - 1].FinishPoint) Hide(objectives[FinishCount - 1].FinishPoint);
        if (objectives[FinishCount].FinishPoint) Show(objectives[FinishCount].FinishPoint);
        ShowInstruction();
    }
}

void VKR_GameController::ShowInstruction() {
    Level_Data* level = CurrentLevelData();
    // Keeps the index below inside the list and FinishCount no higher than the number of
    // objectives.
    if (!level || FinishCount >= ObjectiveCount()) return;
    Game_Elements.InstructionText->text = level->Objectives[FinishCount].Instruction;
    // Raised only after the text has been read at the old index. ActivateFinishPoint picks its
    // markers by the old value too, which is why it calls this method last.
    ++FinishCount;
}

void VKR_GameController::GameTimer() {
    // The repeating call goes on during a pause, but each tick returns here, so time and display
    // stand still.
    if (TimerPaused) return;
    GameManager& gm = GameManager::Instance();
    // Time runs only while the level is undecided: not lost, and at least one objective open.
    if (LevelTime >= 0 && gm.GameStatus != kLost && gm.Objectives >= 1) LevelTime -= 1;
    const int t = static_cast<int>(LevelTime);
    // 89 seconds left give 1 and 29, shown as "01:29".
    minutes = t / 60;
    seconds = t % 60;
    time = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    Game_Elements.Timer_txt->text = time;
    if (LevelTime > 0 && LevelTime <= kCountDownSeconds) {
        Game_Elements.Timer_txt->color = mm::Color::red();
        Show(SFX_Elements.CountDown);
        // With no objective left the level is won, so the sound just switched on is silenced
        // within the same tick.
        if (gm.Objectives <= 0) Hide(SFX_Elements.CountDown);
        return;
    }
    // LevelTime starts as a whole number and falls by 1 a tick, so comparing the float with
    // exactly 0 works.
    if (LevelTime == 0 && gm.GameStatus != kLost && gm.Objectives >= 1) {
        Hide(SFX_Elements.CountDown);
        // Goes through the session instead of ending the level here, because OnLevelCheck acts on
        // a loss only once GameStatus says so.
        gm.GameLoose(kTimeUpReason);
    }
}

void VKR_GameController::CheckSound() {
    mm::AudioListener::SetPause(!GameManager::Instance().SoundOn);
}

void VKR_GameController::DisableAudio() {
    for (const auto& music : SFX_Elements.BGMusicLoops) Hide(music);
}

// ---------------------------------------------------------------- outcome

void VKR_GameController::OnLevelCheck(int reasonIndex) {
    GameManager& gm = GameManager::Instance();
    // Objectives left and no loss mean that the level goes on, so the next objective is presented
    // and the end-of-level steps below are not reached.
    if (gm.Objectives >= 1 && gm.GameStatus != kLost) {
        ActivateFinishPoint();
        return;
    }
    // A level ends once: a second win would pay twice, a late loss would cover the win's screen.
    if (levelEnded_) {
        mm::LogWarning("Level check after the end of the level ignored !");
        return;
    }
    if (gm.Objectives == 0) {
        // Set before the other end steps, so a check that arrives during the delays of
        // OnLevelStatus is turned away by the guard above.
        levelEnded_ = true;
        // Once all objectives have been presented, FinishCount equals their number and this call
        // hides the last marker.
        if (ObjectiveCount() > 0)
            ActivateFinishPoint();
        else
            mm::LogWarning("No Objectives have been defined in the inspector !");
        if (const Level_Data* level = CurrentLevelData(); level && level->GiveReward) GiveRewards();
        DisableAudio();
        PlayEffect(SFX_Elements.LevelCompleteSFX);
        StartCoroutine(OnLevelStatus());
    } else if (gm.GameStatus == kLost) {
        levelEnded_ = true;
        DisableAudio();
        // Filled in while the failure screen is still hidden; OnLevelStatus shows that screen
        // after its delay.
        if (ReasonBased) SetGameOverReason(reasonIndex);
        PlayEffect(SFX_Elements.LevelFailedSFX);
        StartCoroutine(OnLevelStatus());
    }
}

mm::Routine VKR_GameController::OnLevelStatus() {
    GameManager& gm = GameManager::Instance();
    // Ends the repeating GameTimer call, so no further tick can change the display or report a
    // loss by time.
    CancelInvoke();
    gm.PauseTimer();
    VKR_AdsManager::HideBanner();
    gm.currentScore = 0;
    // GameTimer no longer runs to switch this sound off, and the level may have ended within the
    // last seconds.
    Hide(SFX_Elements.CountDown);
    if (gm.GameStatus == kLost) {
        co_await mm::WaitForSeconds(GameLooseDelay);
        Show(Game_Elements.LevelFailed);
    } else {
        // The unlock is saved before the delay, so a player who leaves during it keeps the next
        // level; the coins follow in PayWin.
        UpdateLevel();
        co_await mm::WaitForSeconds(GameWinDelay);
        PayWin();
    }
    // Counted in real seconds, so the time scale does not stretch it. The freeze comes after both
    // waits.
    co_await mm::WaitForSecondsRealtime(kResultSeconds);
    // Sound pause and time scale are global and outlast this scene; the next Start of this
    // controller, or a StartScreen call, sets both anew.
    mm::AudioListener::SetPause(true);
    VKR_SaveLoad::SaveProgress();
    mm::Time::SetTimeScale(0);
}

void VKR_GameController::PayWin() {
    GameManager& gm = GameManager::Instance();
    SaveData& save = *SaveData::Instance;
    // The last playable level pays its fixed sum and returns early, so the coin bonus, the
    // first-win entry and the reward texts below are left out.
    if (currentLevel == PlayableLevels) {
        // Saved with the credit, like every other win: a player who quits from the final screen keeps it.
        save.Coins = SaturatingAdd(save.Coins, kFinalLevelCoins);
        VKR_SaveLoad::SaveProgress();
        Show(Game_Elements.FinalComplete);
        return;
    }
    const int bonusPerCoin = gm.survivalMode ? kSurvivalCoinBonus : kOtherModeCoinBonus;
    // Twelve coins picked up give 12 * 50 = 600 in survival mode and 12 * 20 = 240 in the others.
    const int bonus = SaturatingMul(bonusPerCoin, gm.coinsCount);
    int base = kOtherModeCoins;
    if (gm.survivalMode) {
        // Survival levels beyond the first-win list pay like a repeated win.
        const int entry = gm.CurrentLevel - 1;
        const bool hasEntry = entry >= 0 && entry < static_cast<int>(save.LevelReward.size());
        // hasEntry is tested first, so the list is never read outside its range.
        const bool firstWin = hasEntry && !save.LevelReward[static_cast<size_t>(entry)];
        base = firstWin ? kSurvivalFirstWinCoins : 0;
        // Marked before the save below, so the flag and the coins it stands for are stored
        // together and a replay does not earn the sum again.
        if (firstWin) save.LevelReward[static_cast<size_t>(entry)] = true;
    }
    rewardtxt->text = std::to_string(base);
    bonusrewrd->text = std::to_string(bonus);
    // A survival level won with 12 coins pays 1000 + 600 = 1600 the first time and 600 on a
    // repeat; in another mode the same coins pay 500 + 240 = 740 each time.
    totalReward = SaturatingAdd(base, bonus);
    totalrewrd->text = std::to_string(totalReward);
    save.Coins = SaturatingAdd(save.Coins, totalReward);
    VKR_SaveLoad::SaveProgress();
    Show(star);
    // Restarted after the object is active; a star without a tween is simply shown.
    if (auto* tween = star->GetComponent<mm::TweenAnimation>()) tween->Restart();
    Show(Game_Elements.LevelComplete);
}

void VKR_GameController::PlayEffect(const std::shared_ptr<mm::AudioClip>& clip) {
    FX_AudioSource->GetComponent<mm::AudioSource>()->PlayOneShot(clip);
}

void VKR_GameController::SetGameOverReason(int reasonIndex) {
    // An index without an entry changes nothing on the reason panel, and the failure screen still
    // follows. A loss by time passes 2, so States needs at least three entries to name it.
    if (!States.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
        const GameOver& state = States[static_cast<size_t>(reasonIndex)];
        Show(Game_Elements.ReasonObject);
        Game_Elements.GameOverLogo->sprite = state.Icon;
        Game_Elements.GameOverText->text = state.Reason;
    } else {
        mm::LogError("Game over reason for index " + std::to_string(reasonIndex) + " does not exist !");
    }
}

void VKR_GameController::GiveRewards() {
    const Level_Data* level = CurrentLevelData();
    if (!level || level->RewardLevels.empty()) {
        mm::LogError("No rewards have been defined in the inspector !");
        return;
    }
    // The search does not stop at the first match, so where bands overlap several can apply to the
    // same win.
    for (size_t i = 0; i < level->RewardLevels.size(); ++i) CalculateRewardAmount(static_cast<int>(i));
}

void VKR_GameController::CalculateRewardAmount(int index) {
    const Level_Data* level = CurrentLevelData();
    if (!level || index < 0 || index >= static_cast<int>(level->RewardLevels.size())) {
        mm::LogError("Time band " + std::to_string(index) + " does not exist for level " +
                     std::to_string(currentLevel) + " !");
        return;
    }
    const int total = level->TotalSeconds();
    // 45 of 90 seconds left give 50. A level without a set time counts as 0 percent, which also
    // avoids a division by zero.
    TimePerct = total != 0 ? LevelTime / static_cast<float>(total) * 100.0f : 0.0f;
    // The fraction is dropped, so 49.9 counts as 49 and bands such as 0..49 and 50..100 leave no
    // gap between them.
    const int p = static_cast<int>(TimePerct);
    const Reward_Data& band = level->RewardLevels[static_cast<size_t>(index)];
    if (p < band.MinTime || p > band.MaxTime) return;
    for (size_t j = 0; j < band.RewardInfo.size(); ++j) {
        // After the loop this holds the last reward of the matching band; the coins of a win are
        // credited in PayWin.
        reward = band.RewardInfo[j].RewardAmount;
        mm::LogInfo("Reward # " + std::to_string(j) + "-> " + std::to_string(reward) + " " +
                    mm::EnumToString(band.RewardInfo[j].RewardType));
    }
}

void VKR_GameController::UpdateLevel() {
    const GameManager& gm = GameManager::Instance();
    SaveData& save = *SaveData::Instance;
    // Points at the unlock counter of the chosen mode. If several flags were set, the first in
    // this order would win; with none set there is nothing to unlock.
    int* counter = gm.survivalMode ? &save.Level
                   : gm.busMode    ? &save.LevelBus
                   : gm.robotMode  ? &save.LevelRobot
                   : gm.warMode    ? &save.LevelWar
                                   : nullptr;
    // Only a win on the newest unlocked level moves the counter: with 5 unlocked, winning level 5
    // makes it 6. Without this test a replay of level 3 would set it back to 4.
    if (!counter || currentLevel != *counter) return;
    *counter = currentLevel + 1;
    VKR_SaveLoad::SaveProgress();
}

// ---------------------------------------------------------------- buttons

void VKR_GameController::PauseGame() {
    paused_ = true;
    VKR_AdsManager::ShowInterstitial(SequenceID);
    // Stops what runs on game time; sound does not follow the time scale here and is paused by its
    // own call.
    mm::Time::SetTimeScale(0);
    mm::AudioListener::SetPause(true);
}

void VKR_GameController::ResumeGame() {
    paused_ = false;
    mm::Time::SetTimeScale(1);
    // The player's sound switch decides, as at the level's start: resuming must not unmute a muted game.
    CheckSound();
}

void VKR_GameController::ShowAds() {
    VKR_AdsManager::ShowInterstitial(SequenceID);
}

void VKR_GameController::RetryLevel() {
    Show(Game_Elements.LoadingScreen);
    // Reloading the active scene is the whole reset: Start builds the level again, and the
    // session's CurrentLevel is left as it is.
    mm::SceneManager::LoadScene(mm::SceneManager::GetActiveScene().buildIndex);
}

void VKR_GameController::NextLevel() {
    // Nothing follows the last playable level, so the button has no effect there.
    if (currentLevel == PlayableLevels) return;
    // Raised before the load, because the new scene's SpecifyCurrentLevel reads this number.
    GameManager::Instance().CurrentLevel += 1;
    Show(Game_Elements.LoadingScreen);
    LoadScene(NextScene);
}

void VKR_GameController::MainMenu() {
    Show(Game_Elements.LoadingScreen);
    LoadScene(PreviousScene);
}

// ---------------------------------------------------------------- helpers

Level_Data* VKR_GameController::CurrentLevelData() {
    // Level numbers run from 1 to the size of the list; others give null, which callers must test.
    // The pointer refers into Levels and is valid only while that list is not resized.
    if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<size_t>(currentLevel - 1)];
}

int VKR_GameController::ObjectiveCount() {
    const Level_Data* level = CurrentLevelData();
    // Zero stands both for a level that does not exist and for one without objectives, so callers
    // need no separate null test.
    return level ? static_cast<int>(level->Objectives.size()) : 0;
}

void VKR_GameController::Describe(mm::TypeInfo<VKR_GameController>& t) {
    // Content and scripts reach members through these strings, so changing one breaks whatever
    // uses the old name although the code still compiles.
    t.Field("rewardtxt", &VKR_GameController::rewardtxt)
        .Field("bonusrewrd", &VKR_GameController::bonusrewrd)
        .Field("totalrewrd", &VKR_GameController::totalrewrd)
        .Field("totalReward", &VKR_GameController::totalReward)
        .Field("star", &VKR_GameController::star)
        .Field("PreviousScene", &VKR_GameController::PreviousScene)
        .Field("NextScene", &VKR_GameController::NextScene)
        .Field("Game_Elements", &VKR_GameController::Game_Elements)
        .Field("SFX_Elements", &VKR_GameController::SFX_Elements)
        .Field("PlayableLevels", &VKR_GameController::PlayableLevels)
        .Field("Levels", &VKR_GameController::Levels)
        .Field("ReasonBased", &VKR_GameController::ReasonBased)
        .Field("States", &VKR_GameController::States)
        .Field("GameWinDelay", &VKR_GameController::GameWinDelay)
        .Field("GameLooseDelay", &VKR_GameController::GameLooseDelay)
        .Field("SequenceID", &VKR_GameController::SequenceID)
        .Field("AudioSource_Parent", &VKR_GameController::AudioSource_Parent)
        .Field("FX_AudioSource", &VKR_GameController::FX_AudioSource)
        .Field("minutes", &VKR_GameController::minutes)
        .Field("seconds", &VKR_GameController::seconds)
        .Field("time", &VKR_GameController::time)
        .Field("reward", &VKR_GameController::reward)
        .Field("TimePerct", &VKR_GameController::TimePerct)
        .Field("currentLevel", &VKR_GameController::currentLevel)
        .Field("FinishCount", &VKR_GameController::FinishCount)
        .Field("sound", &VKR_GameController::sound)
        .Field("isTimerEnabled", &VKR_GameController::isTimerEnabled)
        .Field("TimerPaused", &VKR_GameController::TimerPaused)
        .Field("LevelTime", &VKR_GameController::LevelTime)
        .Op("Init", &VKR_GameController::Init)
        .Op("InitializeGame", &VKR_GameController::InitializeGame)
        .Op("SpecifyCurrentLevel", &VKR_GameController::SpecifyCurrentLevel)
        .Op("InitializeAudio", &VKR_GameController::InitializeAudio)
        .Op("InitializeLevel", &VKR_GameController::InitializeLevel)
        .Op("ActivateLevel", &VKR_GameController::ActivateLevel)
        .Op("LevelSpecificDecisions", &VKR_GameController::LevelSpecificDecisions)
        .Op("ActivateFinishPoint", &VKR_GameController::ActivateFinishPoint)
        .Op("ShowInstruction", &VKR_GameController::ShowInstruction)
        .Op("GameTimer", &VKR_GameController::GameTimer)
        .Op("CheckSound", &VKR_GameController::CheckSound)
        .Op("DisableAudio", &VKR_GameController::DisableAudio)
        .Op("OnLevelCheck", &VKR_GameController::OnLevelCheck)
        .Op("OnLevelStatus", &VKR_GameController::OnLevelStatus)
        .Op("SetGameOverReason", &VKR_GameController::SetGameOverReason)
        .Op("GiveRewards", &VKR_GameController::GiveRewards)
        .Op("CalculateRewardAmount", &VKR_GameController::CalculateRewardAmount)
        .Op("UpdateLevel", &VKR_GameController::UpdateLevel)
        .Op("PauseGame", &VKR_GameController::PauseGame)
        .Op("ResumeGame", &VKR_GameController::ResumeGame)
        .Op("ShowAds", &VKR_GameController::ShowAds)
        .Op("RetryLevel", &VKR_GameController::RetryLevel)
        .Op("NextLevel", &VKR_GameController::NextLevel)
        .Op("MainMenu", &VKR_GameController::MainMenu);
}
