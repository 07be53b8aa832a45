/*
 * Enters the enemy-side components in the type registry, each under a string equal to its class
 * name.
 */
#include "gameplay/DamageBase.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/EnemyWeaponAim.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/Register.h"
#include "gameplay/Robot_AI.h"
#include "platform/core/Reflection.h"

namespace mm::gameplay {

void RegisterEnemyTypes(TypeRegistry& registry) {
    // The name is a separate string, so renaming a class leaves its registered name as it was.
    registry.Register<Enemy_Wave_Spawner>("Enemy_Wave_Spawner");
    registry.Register<EnemyHealthManager>("EnemyHealthManager");
    registry.Register<Robot_AI>("Robot_AI");
    registry.Register<DamageBase>("DamageBase");
    registry.Register<RayShoot>("RayShoot");
    registry.Register<Damage>("Damage");
    registry.Register<EnemyWeaponAim>("EnemyWeaponAim");
}

}  // namespace mm::gameplay
