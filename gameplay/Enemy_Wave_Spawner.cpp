#include "gameplay/Enemy_Wave_Spawner.h"

#include "platform/core/Reflection.h"

using namespace mm;

void Enemy_Wave_Spawner::StartWork() {}
void Enemy_Wave_Spawner::UpdateScore() {}
void Enemy_Wave_Spawner::SetEnemyVal() {}
void Enemy_Wave_Spawner::Spawn_Enemy_Wave() {}
Vector3 Enemy_Wave_Spawner::RandomNavmeshLocation(float /*radius*/) { return {}; }
Routine Enemy_Wave_Spawner::SpawnDelay() { co_return; }
void Enemy_Wave_Spawner::Check_Wave_killed() {}

void Enemy_Wave_Spawner::Describe(TypeInfo<Enemy_Wave_Spawner>& /*t*/) {}
