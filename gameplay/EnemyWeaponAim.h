#pragma once
// Points an enemy's weapon launchers at the form the player controls now, every frame, and fires them
// (each at its own rate) while the enemy's state machine has its shoot bool set, the enemy lives and,
// when it moves by a Robot_AI, that behaviour has detected the player. A bike's state machine keeps its
// shoot bool set (its behaviour sets no animation parameters), so detection is what holds its fire
// while it wanders: nobody shoots at a player it has not seen.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class Animator;
class WeaponLauncher;
}  // namespace mm

class EnemyHealthManager;
class Robot_AI;
class Transformation;

/// Aims and fires an enemy's launchers at the player's current form.
class EnemyWeaponAim : public mm::Behaviour {
public:
    std::vector<mm::Ref<mm::WeaponLauncher>> launchers;  ///< empty: every launcher on this object and below
    mm::Ref<mm::Animator> anim;                          ///< empty: the state machine on this object
    std::string shootParameter = "Shoot";                ///< the bool that means "attacking"
    mm::Ref<Transformation> transform_handler;           ///< empty: the scene's form switching

    void Start() override;
    void Update() override;
    static void Describe(mm::TypeInfo<EnemyWeaponAim>& t);

private:
    mm::Ref<EnemyHealthManager> health_;  // on this object; a dead enemy stops firing
    mm::Ref<Robot_AI> ai_;                // on this object; fires only once it has detected the player
};
