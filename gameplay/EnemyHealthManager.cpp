#include "gameplay/EnemyHealthManager.h"

#include "gameplay/GamePlayManager.h"
#include "platform/core/Reflection.h"

using namespace mm;

void EnemyHealthManager::Start() {}
void EnemyHealthManager::ReceiveDamage(float /*Damage*/) {}
Routine EnemyHealthManager::DestroyEnemy() { co_return; }

void EnemyHealthManager::Describe(TypeInfo<EnemyHealthManager>& /*t*/) {}
