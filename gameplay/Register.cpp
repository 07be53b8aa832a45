/*
 * Registers all gameplay component types, forms first, then enemies.
 */
#include "gameplay/Register.h"

namespace mm::gameplay {

void RegisterTypes(TypeRegistry& registry) {
    RegisterFormTypes(registry);
    RegisterEnemyTypes(registry);
}

}  // namespace mm::gameplay
