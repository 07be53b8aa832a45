/*
 * Gives the level data types their registered names, so that their members can be reached by text.
 * Each Describe method pairs strings with member pointers in the TypeInfo of its own type, and the
 * function at the end does the same for the values of the reward enum. No level data is created or
 * changed here.
 */
#include "framework/LevelData.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void Reward_Info::Describe(mm::TypeInfo<Reward_Info>& t) {
    // Field hands the description back, which lets the calls chain. A member added to the struct
    // needs its own link here, or it has no registered name.
    t.Field("RewardType", &Reward_Info::RewardType).Field("RewardAmount", &Reward_Info::RewardAmount);
}

void Reward_Data::Describe(mm::TypeInfo<Reward_Data>& t) {
    t.Field("MinTime", &Reward_Data::MinTime)
        .Field("MaxTime", &Reward_Data::MaxTime)
        .Field("RewardInfo", &Reward_Data::RewardInfo);
}

void GameOver::Describe(mm::TypeInfo<GameOver>& t) {
    t.Field("Icon", &GameOver::Icon).Field("Reason", &GameOver::Reason);
}

void ItemSpawner::Describe(mm::TypeInfo<ItemSpawner>& t) {
    t.Field("Item", &ItemSpawner::Item).Field("SpawnPoint", &ItemSpawner::SpawnPoint);
}

void Objectives_Info::Describe(mm::TypeInfo<Objectives_Info>& t) {
    t.Field("FinishPoint", &Objectives_Info::FinishPoint).Field("Instruction", &Objectives_Info::Instruction);
}

void Level_Data::Describe(mm::TypeInfo<Level_Data>& t) {
    // Names belong to the type that registers them, so Objectives here does not clash with the
    // field of that name in GameManager.
    t.Field("LevelObject", &Level_Data::LevelObject)
        .Field("Items", &Level_Data::Items)
        .Field("Objectives", &Level_Data::Objectives)
        .Field("isTimeBased", &Level_Data::isTimeBased)
        .Field("Minutes", &Level_Data::Minutes)
        .Field("Seconds", &Level_Data::Seconds)
        .Field("GiveReward", &Level_Data::GiveReward)
        .Field("RewardLevels", &Level_Data::RewardLevels);
}

void Game_Dialogues::Describe(mm::TypeInfo<Game_Dialogues>& t) {
    // Only the pairing on each line ties a name to its member: swapping two pointers of the same
    // type would still compile and send values to the wrong one.
    t.Field("LevelComplete", &Game_Dialogues::LevelComplete)
        .Field("FinalComplete", &Game_Dialogues::FinalComplete)
        .Field("LevelFailed", &Game_Dialogues::LevelFailed)
        .Field("ReasonObject", &Game_Dialogues::ReasonObject)
        .Field("GameOverLogo", &Game_Dialogues::GameOverLogo)
        .Field("GameOverText", &Game_Dialogues::GameOverText)
        .Field("GameExit", &Game_Dialogues::GameExit)
        .Field("PauseMenu", &Game_Dialogues::PauseMenu)
        .Field("HelpScreen", &Game_Dialogues::HelpScreen)
        .Field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .Field("Timer", &Game_Dialogues::Timer)
        .Field("Timer_txt", &Game_Dialogues::Timer_txt)
        .Field("InstructionText", &Game_Dialogues::InstructionText);
}

void SFX_Objects::Describe(mm::TypeInfo<SFX_Objects>& t) {
    t.Field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
        .Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .Field("CountDown", &SFX_Objects::CountDown);
}

void RegisterLevelDataEnums() {
    // The numbers are written out, not taken from the enumerators, so a change to the values of
    // RewardTypes must be repeated here: "Coins" stands for 0 and "Other" for 1.
    mm::RegisterEnum<RewardTypes>({{"Coins", 0}, {"Other", 1}});
}
