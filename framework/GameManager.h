#pragma once
// The session state of one run: what the player chose, how the current level stands, the sound switch.
// A plain object created on first use and kept until the program ends; scenes hand choices over through
// it and the two level-ending calls reach the level controller of the gameplay scene through it.
#include <memory>
#include <string>

#include "framework/Saturating.h"  // coinsCount and currentScore grow with SaturatingAdd, never wrapping

namespace mm {
template <class T>
class TypeInfo;
}

/// Process-wide session state; reach it through GameManager::Instance().
class GameManager {
public:
    bool Initialized = false;   ///< the save file has been loaded into SaveData::Instance this run
    int CurrentLevel = 1;       ///< 1-based level to play
    int CurrentPlayer = 1;      ///< 0-based index of the chosen robot
    std::string GameStatus;     ///< "" while the level runs or was won, "Loose" once it is lost
    int Objectives = 0;         ///< objectives of the current level still to do; never below 0
    bool SessionAd = false;     ///< a rewarded video of the offer panel was watched this run
    bool SeesionOver = false;   ///< the main menu has started its music since the last level began
    bool inLevel = false;       ///< level selection has shown its interstitial since the last main menu
    int coinsCount = 0;         ///< coins picked up in the current level; added to with SaturatingAdd
    int currentScore = 0;       ///< score of the current level; added to with SaturatingAdd
    bool SoundOn = true;        ///< the sound switch; screens apply it as the global audio pause
    bool survivalMode = false;  ///< survival mode chosen
    bool busMode = false;       ///< bus mode chosen
    bool robotMode = false;     ///< robot mode chosen
    bool warMode = false;       ///< war mode chosen
    int SkyIndex = 0;           ///< index of the chosen sky

    /// The single instance, created with the values above on first use.
    static GameManager& Instance();

    /// One objective is done: one fewer to go, then the level controller checks the level.
    void TaskComplete();
    /// The level is lost for the reason shown on the failure screen; refused after the first call.
    void GameLoose(int reasonIndex);
    /// Stops the countdown of a timed level (time scale untouched).
    void PauseTimer();
    /// Restarts the countdown of a timed level.
    void ResumeTimer();
    /// Called after a coin-store purchase; nothing to do.
    void UpdateInventory();

    /// TEST ONLY: puts the instance back to its first-use values (the same object stays in place).
    static void ResetForTests();

    /// Fields and operations for scripts (@GameManager).
    static void Describe(mm::TypeInfo<GameManager>& t);

private:
    static std::unique_ptr<GameManager> instance;
};
