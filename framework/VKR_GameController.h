#pragma once
// The level controller of the gameplay scene, on the object tagged "GameController". On the first frame
// it keeps the chosen level's content and removes the others, places the level's items, presents the
// objectives one after another and runs the countdown of timed levels. Each completed objective or loss
// reaches it through GameManager (OnLevelCheck); the level then goes on, or ends: coins are credited,
// the mode's next level unlocked, the result screen shown and the game frozen until a button loads
// another scene.
#include <string>
#include <vector>

#include "framework/LevelData.h"
#include "framework/LevelOutcome.h"
#include "framework/Scenes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
class Text;
class Transform;
}  // namespace mm

/// Level set-up, objectives, timer, outcome, rewards and the level UI's buttons.
class VKR_GameController : public mm::Behaviour, public LevelOutcome {
public:
    // ---- design-time ----
    mm::Ref<mm::Text> rewardtxt;              ///< level complete: the base reward
    mm::Ref<mm::Text> bonusrewrd;             ///< level complete: the bonus for coins picked up
    mm::Ref<mm::Text> totalrewrd;             ///< level complete: the total credited
    int totalReward = 0;                      ///< runtime: coins credited at the last win
    mm::Ref<mm::GameObject> star;             ///< the star of the level-complete screen, played at a win
    Scenes PreviousScene = Scenes::MainMenu;  ///< where the main-menu button goes
    Scenes NextScene = Scenes::GamePlay;      ///< where the next-level button goes
    Game_Dialogues Game_Elements;             ///< screens and texts of the level UI
    SFX_Objects SFX_Elements;                 ///< music and sounds
    int PlayableLevels = 6;                   ///< number of the last playable level
    std::vector<Level_Data> Levels;           ///< entry n - 1 is level n
    bool ReasonBased = false;                 ///< show a game-over reason at a loss
    std::vector<GameOver> States;             ///< game-over reasons by index
    float GameWinDelay = 2;                   ///< scaled seconds between the win and its screen
    float GameLooseDelay = 2;                 ///< scaled seconds between the loss and its screen
    int SequenceID = 0;                       ///< ad sequence of this scene

    // ---- runtime ----
    mm::Ref<mm::GameObject> AudioSource_Parent;  ///< the object named "SFXController"
    mm::Ref<mm::GameObject> FX_AudioSource;      ///< the effects audio object made at set-up
    int minutes = 0;                             ///< minutes part of the countdown display
    int seconds = 0;                             ///< seconds part of the countdown display
    std::string time;                            ///< the countdown display, "mm:ss"
    int reward = 0;                              ///< last time-band reward evaluated
    float TimePerct = 0;                         ///< share of the level's time left at the win, percent
    int currentLevel = 0;                        ///< GameManager's CurrentLevel, taken at set-up
    int FinishCount = 0;                         ///< objectives presented so far; index of the next one
    mm::Ref<mm::GameObject> sound;               ///< the menus' music object, destroyed at set-up
    bool isTimerEnabled = false;                 ///< the level is timed and counts down
    bool TimerPaused = false;                    ///< a paused countdown neither counts nor redraws
    float LevelTime = 0;                         ///< seconds left

    // ---- set-up, objectives, timer ----
    /// The level's set-up, once per scene load.
    void Start() override;
    /// Save loaded once, level number taken, then the three set-up stages.
    void Init();
    /// Loads the save file into a fresh record and marks the session initialised.
    void InitializeGame();
    /// currentLevel from GameManager's CurrentLevel.
    void SpecifyCurrentLevel();
    /// Creates the effects audio object of that name under "SFXController".
    void InitializeAudio(std::string name);
    /// Hides the result screens and menus, checks the objectives, places the items.
    void InitializeLevel();
    /// Keeps the current level's content, destroys the others, sets the objective count and time.
    void ActivateLevel();
    /// Presents the first objective and starts the countdown of a timed level.
    void LevelSpecificDecisions();
    /// Moves Item to the position and rotation of Position.
    void SetItemPosition(mm::GameObject& Item, const mm::Transform& Position);
    /// Moves the objective markers on by one and shows the next instruction.
    void ActivateFinishPoint();
    /// Shows the current objective's instruction and counts it as presented.
    void ShowInstruction();
    /// One tick of the countdown (repeating invocation, once a scaled second).
    void GameTimer();
    /// The global audio pause from the sound switch.
    void CheckSound();
    /// Stops the background music.
    void DisableAudio();

    // ---- outcome, rewards ----
    /// An objective was completed or the level lost: the level goes on, is won or is lost.
    void OnLevelCheck(int reasonIndex) override;
    /// Sets TimerPaused.
    void SetTimerPaused(bool paused) override { TimerPaused = paused; }
    /// The end-of-level sequence: delay, coins, result screen, freeze.
    mm::Routine OnLevelStatus();
    /// Shows the game-over reason of that index on the failure screen.
    void SetGameOverReason(int reasonIndex);
    /// Evaluates every time band of the current level.
    void GiveRewards();
    /// Evaluates one time band against the time left and logs its rewards when it is met.
    void CalculateRewardAmount(int index);
    /// Unlocks the next level of the mode played when the highest unlocked one was won.
    void UpdateLevel();

    // ---- buttons ----
    /// Interstitial, then time and sound stop.
    void PauseGame();
    /// Time goes on; the sound comes back only when the player's sound switch is on.
    void ResumeGame();
    /// Between PauseGame and ResumeGame (an ad shown over the pause menu must not unpause the game).
    bool IsPaused() const { return paused_; }
    /// Interstitial of this scene's sequence.
    void ShowAds();
    /// Loads this scene again.
    void RetryLevel();
    /// Loads the next level; refused after the last playable one.
    void NextLevel();
    /// Back to PreviousScene.
    void MainMenu();

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_GameController>& t);

private:
    /// The entry of Levels for currentLevel; null when the scene has no such level.
    Level_Data* CurrentLevelData();
    /// Number of objectives of the current level (0 without one).
    int ObjectiveCount();
    /// Credits the win's coins and shows its screen.
    void PayWin();
    /// Plays a clip once on the effects audio object.
    void PlayEffect(const std::shared_ptr<mm::AudioClip>& clip);

    bool levelEnded_ = false;  // OnLevelCheck has taken the win or the loss branch
    bool paused_ = false;      // the pause menu is up
};
