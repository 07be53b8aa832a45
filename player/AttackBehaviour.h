#pragma once
// State hooks of the robot's attack states: on entry they arm the state's hit box, on exit they switch
// it off again. The hit box, its index and the damage are found on the first entry and kept.
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

class HitBoxDamage;
class PlayerController;

/// Hook of a melee or sword attack state (the state is named after its AnimationNameAttack row).
class AttackBehaviour : public mm::StateMachineBehaviour {
public:
    int EnemyLayer = 10;                   ///< copied from PlayerController.EnemyLayer at creation
    float DamageAmount = 20;               ///< damage of this state's hits; replaced on first entry
    int HitBoxNumber = 0;                  ///< index of this state's hit box
    int animationIndex = 0;                ///< index of this state's base-attack entry
    mm::Ref<PlayerController> Controller;  ///< the robot's controller
    mm::Ref<HitBoxDamage> Damage;          ///< this state's hit box (empty until the first entry)

    void Awake() override;
    void OnStateEnter(mm::Animator& animator, const mm::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(mm::Animator& animator, const mm::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(mm::TypeInfo<AttackBehaviour>& t);
};

/// Hook of a special attack state (entered through "SpecialBase" = n after SpecialAttack(n)).
class AnimatorBehaviourSpecial : public mm::StateMachineBehaviour {
public:
    int EnemyLayer = 10;                   ///< copied from PlayerController.EnemyLayer at creation
    int HitBoxNumber = 0;                  ///< index of this state's hit box
    mm::Ref<PlayerController> Controller;  ///< the robot's controller
    mm::Ref<HitBoxDamage> Damage;          ///< this state's hit box (empty until the first entry)

    void Awake() override;
    void OnStateEnter(mm::Animator& animator, const mm::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(mm::Animator& animator, const mm::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(mm::TypeInfo<AnimatorBehaviourSpecial>& t);
};
