#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/Register.h"
#include "platform/core/Reflection.h"

namespace mm::gameplay {

void RegisterEnemyTypes(TypeRegistry& registry) {
    registry.Register<Enemy_Wave_Spawner>("Enemy_Wave_Spawner");
    registry.Register<EnemyHealthManager>("EnemyHealthManager");
}

}  // namespace mm::gameplay
