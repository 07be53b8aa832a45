/*
 * Turns attack animation states into active hit boxes: entering a state enables one hit box of the
 * PlayerController and marks its HitBoxDamage as attacking, and leaving the state disables that
 * hit box. Both hooks share the helpers below, which find the controller and index its lists with
 * a range check. The first entry resolves the hit box, later entries reuse it while the Damage
 * reference is alive, and exit relies on the HitBoxNumber that entry stored.
 */
#include "player/AttackBehaviour.h"

#include <stdexcept>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "player/HitBoxDamage.h"
#include "player/PlayerController.h"

using namespace mm;

namespace {

/// The scene's controller; the hooks may be created before it exists, so entry looks again when needed.
PlayerController& FindController(Ref<PlayerController>& controller, int& enemyLayer) {
    // The layer is copied only when a search succeeds, so it keeps its earlier value until then
    // and is not refreshed while the reference stays alive.
    if (!controller.Alive()) {
        controller = FindObjectOfType<PlayerController>();
        if (controller.Alive()) enemyLayer = controller->EnemyLayer;
    }
    return *controller;
}

/// Entry `index` of a list, or an error that says which list and index are wrong.
template <class List>
auto& Entry(List& list, int index, const char* what) {
    // The test runs on the signed value, before the cast would turn -1 into a huge index; a list
    // of three accepts 0 to 2.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range(std::string(what) + " has no entry " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}

void SwitchHitBox(PlayerController& c, int index, bool on) {
    Entry(c.HitBox, index, "HitBox")->SetEnabled(on);
}

}  // namespace

void AttackBehaviour::Awake() {
    FindController(Controller, EnemyLayer);
}

void AttackBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo& stateInfo, int) {
    PlayerController& c = FindController(Controller, EnemyLayer);
    if (!Damage.Alive()) {
        animationIndex = c.GiveIndex(stateInfo);
        const auto& e = Entry(c.BaseAttackAnimationOverrideController, animationIndex,
                              "PlayerController.BaseAttackAnimationOverrideController");
        HitBoxNumber = c.GiveIndex(e.Type);
        // The same number indexes HitBoxDamageCache here and HitBox in SwitchHitBox, so the two
        // lists must keep the same order.
        Damage = Entry(c.HitBoxDamageCache, HitBoxNumber, "PlayerController.HitBoxDamageCache");
        DamageAmount = e.Damage;
    }
    SwitchHitBox(c, HitBoxNumber, true);
    // Written on every entry, since states with the same HitBoxNumber share one HitBoxDamage and
    // another state may have left its own values there.
    Damage->Attack = true;
    Damage->DamageAmount = DamageAmount;
    Damage->LayerNumber = EnemyLayer;
}

void AttackBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    PlayerController& c = FindController(Controller, EnemyLayer);
    SwitchHitBox(c, HitBoxNumber, false);
    if (HitBoxDamage* d = Damage.Get()) d->Attack = false;
}

void AttackBehaviour::Describe(TypeInfo<AttackBehaviour>& t) {
    t.Field("EnemyLayer", &AttackBehaviour::EnemyLayer)
        .Field("DamageAmount", &AttackBehaviour::DamageAmount)
        .Field("HitBoxNumber", &AttackBehaviour::HitBoxNumber)
        .Field("animationIndex", &AttackBehaviour::animationIndex);
}

void AnimatorBehaviourSpecial::Awake() {
    FindController(Controller, EnemyLayer);
}

void AnimatorBehaviourSpecial::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    PlayerController& c = FindController(Controller, EnemyLayer);
    if (!Damage.Alive()) {
        // chacheIndexforSpecial counts from 1: 1 picks entry 0, while 0 gives -1 and throws. It is
        // read only while Damage is not alive, so later values do not change this hook's hit box.
        const auto& e = Entry(c.SpecialAnimationOverrideController, c.chacheIndexforSpecial - 1,
                              "PlayerController.SpecialAnimationOverrideController");
        HitBoxNumber = c.GiveIndex(e.Type);
        Damage = Entry(c.HitBoxDamageCache, HitBoxNumber, "PlayerController.HitBoxDamageCache");
    }
    SwitchHitBox(c, HitBoxNumber, true);
    Damage->Attack = true;
    Damage->LayerNumber = EnemyLayer;
    Damage->IsSpecial = true;
    animator.SetInteger("SpecialBase", 0);  // the special starts only once
}

void AnimatorBehaviourSpecial::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    PlayerController& c = FindController(Controller, EnemyLayer);
    c.RemoveAllListenerForSpecial();
    if (HitBoxDamage* d = Damage.Get()) d->IsSpecial = false;
    SwitchHitBox(c, HitBoxNumber, false);
}

void AnimatorBehaviourSpecial::Describe(TypeInfo<AnimatorBehaviourSpecial>& t) {
    t.Field("EnemyLayer", &AnimatorBehaviourSpecial::EnemyLayer)
        .Field("HitBoxNumber", &AnimatorBehaviourSpecial::HitBoxNumber);
}
