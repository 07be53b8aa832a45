/*
 * Update hands every launcher the transform of the player's current form, then works out one
 * shared firing condition for all of them. Start fills the references Update relies on, searching
 * only where the scene left a gap.
 */
#include "gameplay/EnemyWeaponAim.h"

#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Robot_AI.h"
#include "gameplay/Transformation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/packages/Weapons.h"

using namespace mm;

void EnemyWeaponAim::Start() {
    // Switched-off launchers are collected too; Update tests each one every frame, so one switched
    // on later joins in.
    if (launchers.empty())
        for (WeaponLauncher* l : gameObject()->GetComponentsInChildren<WeaponLauncher>(true)) launchers.emplace_back(l);
    if (!anim.Alive()) anim = GetComponent<Animator>();
    if (!transform_handler.Alive()) transform_handler = FindObjectOfType<Transformation>();
    health_ = GetComponent<EnemyHealthManager>();
    ai_ = GetComponent<Robot_AI>();
}

void EnemyWeaponAim::Update() {
    // transform_handler, its currentPlayer and anim are used untested, so they must be set by now.
    // health_ and ai_ may be empty: such an enemy counts as alive and as having detected the
    // player.
    Transform* target = transform_handler->currentPlayer->transform();
    const EnemyHealthManager* health = health_.Get();
    const Robot_AI* ai = ai_.Get();
    const bool shooting = anim->GetBool(shootParameter) && !(health && health->dead) && (!ai || ai->PlayerDetected());
    for (const Ref<WeaponLauncher>& ref : launchers) {
        WeaponLauncher* launcher = ref.Get();
        if (!launcher) continue;
        launcher->Target = target;
        if (shooting && launcher->isActiveAndEnabled()) (void)launcher->TryFire();
    }
}

void EnemyWeaponAim::Describe(TypeInfo<EnemyWeaponAim>& t) {
    t.Field("launchers", &EnemyWeaponAim::launchers)
        .Field("anim", &EnemyWeaponAim::anim)
        .Field("shootParameter", &EnemyWeaponAim::shootParameter)
        .Field("transform_handler", &EnemyWeaponAim::transform_handler);
}
