#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/Reflection.h"

// Every gameplay component can be named from content.
TEST(GameplayRegistration, ComponentsAreKnownByName) {
    mm::TypeRegistry types;
    mm::app::RegisterAllTypes(types);
    for (const char* name : {"GamePlayManager", "Transformation", "Enemy_Wave_Spawner", "EnemyHealthManager"})
        EXPECT_NE(types.Find(name), nullptr) << name;
}
