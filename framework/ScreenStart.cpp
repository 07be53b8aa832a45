/*
 * Gives the screens one common starting state: time running, sound set, progress loaded once per
 * run.
 */
#include "framework/ScreenStart.h"

#include "framework/GameManager.h"
#include "framework/SaveData.h"
#include "framework/VKR_SaveLoad.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

void InitializeSession() {
    // Replaced before the load, which therefore starts from new-player values, not old progress.
    SaveData::Instance = std::make_shared<SaveData>();
    VKR_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

void LoadOnce() {
    if (!GameManager::Instance().Initialized) InitializeSession();
}

void StartScreen(bool applySoundSwitch) {
    mm::Time::SetTimeScale(1);
    mm::AudioListener::SetPause(applySoundSwitch ? !GameManager::Instance().SoundOn : false);
    LoadOnce();
}
