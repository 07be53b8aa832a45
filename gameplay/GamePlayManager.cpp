#include "gameplay/GamePlayManager.h"

#include "platform/core/Reflection.h"

using namespace mm;

void GamePlayManager::Start() {}
void GamePlayManager::SpawnPlayer() {}
void GamePlayManager::CutSceneWork() {}
Routine GamePlayManager::CloseScene() { co_return; }

void GamePlayManager::Describe(TypeInfo<GamePlayManager>& /*t*/) {}
