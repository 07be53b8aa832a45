#pragma once

namespace mm {
class TypeRegistry;
}

namespace mm::gameplay {

/// Registers the gameplay scene's component types.
void RegisterTypes(TypeRegistry& registry);

/// The player's forms, the scene set-up, pickups and contact triggers.
void RegisterFormTypes(TypeRegistry& registry);
/// Enemies: waves, health and death, enemy robots, weapon hit rules.
void RegisterEnemyTypes(TypeRegistry& registry);

}  // namespace mm::gameplay
