#pragma once
// The design-time records of the level controller: what each level holds (content, items, objectives,
// countdown, time bands), the game-over reasons, and the screens and sounds of the level UI. All of it
// is set in the gameplay scene's content; nothing here changes while a level runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace mm {
class AudioClip;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
template <class T>
class TypeInfo;
}  // namespace mm

/// What a time-band reward pays in.
enum class RewardTypes { Coins = 0, Other = 1 };

/// One reward of a time band.
struct Reward_Info {
    RewardTypes RewardType = RewardTypes::Coins;  ///< what it pays in
    int RewardAmount = 0;                         ///< how much

    /// Fields for content.
    static void Describe(mm::TypeInfo<Reward_Info>& t);
};

/// A time band: met when the share of the level's time left at the win, in whole percent, lies in
/// MinTime..MaxTime (both inclusive).
struct Reward_Data {
    int MinTime = 0;                      ///< lowest share of time left, percent
    int MaxTime = 0;                      ///< highest share of time left, percent
    std::vector<Reward_Info> RewardInfo;  ///< the rewards of the band, in order

    /// Fields for content.
    static void Describe(mm::TypeInfo<Reward_Data>& t);
};

/// One reason a level can be lost, shown on the failure screen.
struct GameOver {
    std::shared_ptr<mm::Sprite> Icon;  ///< picture of the reason; none leaves the image empty
    std::string Reason;                ///< text of the reason

    /// Fields for content.
    static void Describe(mm::TypeInfo<GameOver>& t);
};

/// An object of the level moved into place when the level starts.
struct ItemSpawner {
    mm::Ref<mm::GameObject> Item;       ///< the object to move
    mm::Ref<mm::Transform> SpawnPoint;  ///< where it goes: position and rotation

    /// Fields for content.
    static void Describe(mm::TypeInfo<ItemSpawner>& t);
};

/// One objective of a level.
struct Objectives_Info {
    mm::Ref<mm::GameObject> FinishPoint;  ///< marker shown while the objective is current; may be absent
    std::string Instruction;              ///< text shown while the objective is current

    /// Fields for content.
    static void Describe(mm::TypeInfo<Objectives_Info>& t);
};

/// One level of the gameplay scene; entry n - 1 of the controller's Levels is level n.
struct Level_Data {
    mm::Ref<mm::GameObject> LevelObject;      ///< root of the level's content; other levels' roots are destroyed
    std::vector<ItemSpawner> Items;           ///< objects placed at the start
    std::vector<Objectives_Info> Objectives;  ///< presented one after another, in this order
    bool isTimeBased = false;                 ///< the level has a countdown
    int Minutes = 0;                          ///< total time, minutes part
    int Seconds = 0;                          ///< total time, seconds part
    bool GiveReward = false;                  ///< the level evaluates its time bands at the win
    std::vector<Reward_Data> RewardLevels;    ///< the time bands

    /// Total time in seconds (Minutes * 60 + Seconds).
    int TotalSeconds() const { return Minutes * 60 + Seconds; }

    /// Fields for content.
    static void Describe(mm::TypeInfo<Level_Data>& t);
};

/// The screens and texts of the level UI. Code hides GameExit, PauseMenu and HelpScreen; the UI's own
/// buttons open them.
struct Game_Dialogues {
    mm::Ref<mm::GameObject> LevelComplete;  ///< level-complete screen
    mm::Ref<mm::GameObject> FinalComplete;  ///< screen after the last playable level
    mm::Ref<mm::GameObject> LevelFailed;    ///< failure screen
    mm::Ref<mm::GameObject> ReasonObject;   ///< panel of the game-over reason, on the failure screen
    mm::Ref<mm::Image> GameOverLogo;        ///< picture of the reason
    mm::Ref<mm::Text> GameOverText;         ///< text of the reason
    mm::Ref<mm::GameObject> GameExit;       ///< exit dialogue
    mm::Ref<mm::GameObject> PauseMenu;      ///< pause menu
    mm::Ref<mm::GameObject> HelpScreen;     ///< help screen
    mm::Ref<mm::GameObject> LoadingScreen;  ///< shown while the next scene loads
    mm::Ref<mm::GameObject> Timer;          ///< the countdown panel, shown on timed levels
    mm::Ref<mm::Text> Timer_txt;            ///< the countdown, "mm:ss"
    mm::Ref<mm::Text> InstructionText;      ///< the current objective's text

    /// Fields for content.
    static void Describe(mm::TypeInfo<Game_Dialogues>& t);
};

/// The music and sounds of a level.
struct SFX_Objects {
    std::vector<mm::Ref<mm::GameObject>>
        BGMusicLoops;                                 ///< objects playing the background music; deactivated at the end
    std::shared_ptr<mm::AudioClip> LevelCompleteSFX;  ///< played once at a win
    std::shared_ptr<mm::AudioClip> LevelFailedSFX;    ///< played once at a loss
    mm::Ref<mm::GameObject> CountDown;                ///< active while the last 15 seconds tick away

    /// Fields for content.
    static void Describe(mm::TypeInfo<SFX_Objects>& t);
};

/// Registers the names of RewardTypes for content.
void RegisterLevelDataEnums();
