#pragma once
// The player's lasting progress: one record, shared by every screen as SaveData::Instance and stored
// by VKR_SaveLoad as SavedGame.json. The members are in the order of the keys in the file.
#include <memory>
#include <string>
#include <vector>

namespace mm {
template <class T>
class TypeInfo;
}

/// The progress record; a fresh one is what a new player starts with.
class SaveData {
public:
    int Level = 1;       ///< survival levels unlocked (level n playable when n <= Level)
    int LevelBus = 1;    ///< bus levels unlocked
    int LevelRobot = 1;  ///< robot levels unlocked
    int LevelWar = 1;    ///< war levels unlocked
    int Coins = 0;       ///< coin balance
    int Gems = 0;        ///< second balance; stored and hashed, never spent
    std::vector<bool> Robots{true, false, false, false};    ///< Robots[i]: robot i is owned; robot 0 from the start
    std::vector<bool> LevelReward = std::vector<bool>(25);  ///< entry n-1: first-win bonus of survival level n paid
    bool LinkTrue = false;                                  ///< stored and hashed, never changed by the game
    std::string hashOfSaveData;                             ///< SHA-256 of the canonical copy, 64 lowercase hex digits

    /// The live record every screen reads and changes; replaced on load or reset, never cleared field by field.
    static std::shared_ptr<SaveData> Instance;

    /// A fresh record.
    SaveData() = default;
    /// A fresh record with these values; keeps the caller's arrays as given (moved in, not rebuilt).
    /// LevelBus, LevelRobot, LevelWar stay 1 and the hash stays empty: there is no parameter for them.
    SaveData(int levels, int coins, int gems, std::vector<bool> robots, std::vector<bool> levelreward, bool linktrue);

    /// Fields for scripts (@SaveData).
    static void Describe(mm::TypeInfo<SaveData>& t);
};
