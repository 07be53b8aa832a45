/*
 * Holds the one session object and turns gameplay events into changes of its state. TaskComplete
 * and GameLoose change the state first and then ask the level that LevelOutcome::Find returns to
 * check itself, while the timer calls only pass a flag on to it. With no level found, the state
 * still changes and no check runs.
 */
#include "framework/GameManager.h"

#include "framework/LevelOutcome.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

std::unique_ptr<GameManager> GameManager::instance;

GameManager& GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return *instance;
}

void GameManager::ResetForTests() {
    // Assigning over the object instead of replacing the pointer keeps references taken from
    // Instance earlier valid.
    Instance() = GameManager();
}

// Decrement first, so the check sees the objective already gone.
void GameManager::TaskComplete() {
    // The guard holds the count at 0, but the check below runs regardless: from 1, two calls leave
    // 0 and ask for two checks.
    if (Objectives > 0) --Objectives;
    if (LevelOutcome* level = LevelOutcome::Find()) level->OnLevelCheck(0);
}

// Mark the loss first, so the check sees it.
void GameManager::GameLoose(int reasonIndex) {
    // The status text doubles as a latch: while it reads "Loose", a further loss is only logged
    // and its reason is dropped.
    if (GameStatus != "Loose") {
        GameStatus = "Loose";
        if (LevelOutcome* level = LevelOutcome::Find()) level->OnLevelCheck(reasonIndex);
    } else {
        mm::LogWarning("Game loose being called multiple times !");
    }
}

void GameManager::PauseTimer() {
    if (LevelOutcome* level = LevelOutcome::Find()) level->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
    if (LevelOutcome* level = LevelOutcome::Find()) level->SetTimerPaused(false);
}

void GameManager::UpdateInventory() {}

void GameManager::Describe(mm::TypeInfo<GameManager>& t) {
    t.Field("Initialized", &GameManager::Initialized)
        .Field("CurrentLevel", &GameManager::CurrentLevel)
        .Field("CurrentPlayer", &GameManager::CurrentPlayer)
        .Field("GameStatus", &GameManager::GameStatus)
        .Field("Objectives", &GameManager::Objectives)
        .Field("SessionAd", &GameManager::SessionAd)
        .Field("SeesionOver", &GameManager::SeesionOver)
        .Field("inLevel", &GameManager::inLevel)
        .Field("coinsCount", &GameManager::coinsCount)
        .Field("currentScore", &GameManager::currentScore)
        .Field("SoundOn", &GameManager::SoundOn)
        .Field("survivalMode", &GameManager::survivalMode)
        .Field("busMode", &GameManager::busMode)
        .Field("robotMode", &GameManager::robotMode)
        .Field("warMode", &GameManager::warMode)
        .Field("SkyIndex", &GameManager::SkyIndex)
        .Op("TaskComplete", &GameManager::TaskComplete)
        .Op("GameLoose", &GameManager::GameLoose)
        .Op("PauseTimer", &GameManager::PauseTimer)
        .Op("ResumeTimer", &GameManager::ResumeTimer)
        .Op("UpdateInventory", &GameManager::UpdateInventory);
}
