/*
 * Checks that registering the game's types makes each listed gameplay component findable by its
 * name.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/Reflection.h"

// Every gameplay component can be named from content.
TEST(GameplayRegistration, ComponentsAreKnownByName) {
    // A registry of its own, filled only by the call below, so types registered elsewhere cannot
    // make a missing name pass.
    mm::TypeRegistry types;
    mm::app::RegisterAllTypes(types);
    for (const char* name :
         {"GamePlayManager",    "Transformation", "RobotLineup",      "AnimalController", "DragonAniamtor",
          "FireDamage",         "WaterCollision", "CollisionCheck",   "CarUserControl",   "Enemy_Wave_Spawner",
          "EnemyHealthManager", "Robot_AI",       "DamageBase",       "RayShoot",         "Damage",
          "EnemyWeaponAim",     "WeaponLauncher", "WeaponProjectile", "WeaponObjectPool", "WeaponPoolEntry"})
        EXPECT_NE(types.Find(name), nullptr) << name;
}
