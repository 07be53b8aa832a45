#pragma once
// Reading and writing SavedGame.json. Every save stores, inside the file, the SHA-256 of a canonical
// rendering of the protected values; every load renders that again from what it read, so a file edited
// by hand (or damaged) is detected whatever its layout, and the player restarts from a fresh record.
#include <string>

#include "framework/SaveData.h"

/// Static save-file operations on SaveData::Instance; all synchronous.
class VKR_SaveLoad {
public:
    /// The data folder joined with "SavedGame.json".
    static std::string GetSavePath();
    /// The canonical copy the hash is computed over: the live Level, Coins, Gems, Robots, LevelReward,
    /// LinkTrue; the other counters 1 and the hash empty.
    static SaveData SaveObjectCreator();
    /// The pretty-printed JSON of SaveObjectCreator(): the hashed text.
    static std::string SaveObjectJSON();
    /// SHA-256 of the text's UTF-8 bytes as 64 lowercase hex digits.
    static std::string HashGenerator(std::string saveContent);
    /// Stores the hash in the live record and writes the whole record, atomically; a failed write is
    /// logged at error level and the live record stays as it is.
    static void SaveProgress();
    /// Fills the live record from the file; creates the file when missing; on a modified or damaged
    /// file resets to a fresh record, rewrites the file and warns.
    static void LoadProgress();
    /// Deletes the file if there is one.
    static void DeleteProgress();
};
