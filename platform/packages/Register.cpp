/*
 * Makes the packages' component types and enums known to the type registry under fixed names, some
 * directly and some through the package's own registration function.
 */
#include "platform/packages/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/packages/AdsMediation.h"
#include "platform/packages/AdsMediationPanels.h"
#include "platform/packages/MeshColliderSource.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/ParticleCollision.h"
#include "platform/packages/SwordTrail.h"
#include "platform/packages/Tween.h"
#include "platform/packages/Weapons.h"

namespace mm::packages {

void RegisterTypes(TypeRegistry& registry) {
    RegisterTweenTypes(registry);
    // The name and number pairs are written out by hand, so a new enumerator needs its own pair
    // here to be known by name.
    RegisterEnum<BannerPosition>(
        {{"Top", 0}, {"Bottom", 1}, {"TopLeft", 2}, {"TopRight", 3}, {"BottomLeft", 4}, {"BottomRight", 5}});
    RegisterEnum<AutomaticLoading>({{"None", 0}, {"All", 1}});
    registry.Register<AdsMediationAdPanel>("AdsMediationAdPanel");
    RegisterMiniMapTypes(registry);
    registry.Register<SwordTrail>("SwordTrail");
    registry.Register<ParticleCollision>("ParticleCollision");
    registry.Register<MeshColliderSource>("MeshColliderSource");
    RegisterWeaponTypes(registry);
}

// Leaves the engine untouched.
void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::packages
