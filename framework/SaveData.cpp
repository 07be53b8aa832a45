/*
 * Holds the one shared progress record and publishes its fields by name.
 */
#include "framework/SaveData.h"

#include "platform/core/Reflection.h"

// Created before main runs, so Instance is not null even before a load; whoever replaces it must
// put another record in, because PayWin and others dereference it unchecked.
std::shared_ptr<SaveData> SaveData::Instance = std::make_shared<SaveData>();

SaveData::SaveData(int levels, int coins, int gems, std::vector<bool> robots, std::vector<bool> levelreward,
                   bool linktrue)
    : SaveData() {
    Coins = coins;
    Gems = gems;
    Robots = std::move(robots);
    // The length is not adjusted; PayWin checks it before reading an entry.
    LevelReward = std::move(levelreward);
    Level = levels;
    LinkTrue = linktrue;
}

void SaveData::Describe(mm::TypeInfo<SaveData>& t) {
    t.Field("Level", &SaveData::Level)
        .Field("LevelBus", &SaveData::LevelBus)
        .Field("LevelRobot", &SaveData::LevelRobot)
        .Field("LevelWar", &SaveData::LevelWar)
        .Field("Coins", &SaveData::Coins)
        .Field("Gems", &SaveData::Gems)
        .Field("Robots", &SaveData::Robots)
        .Field("LevelReward", &SaveData::LevelReward)
        .Field("LinkTrue", &SaveData::LinkTrue)
        .Field("hashOfSaveData", &SaveData::hashOfSaveData);
}
