/*
 * Sets the IK goals of both hands on every IK pass, depending on the controller's shootingMode.
 * Start has to fetch the Animator and the controller first, since OnAnimatorIK uses both.
 */
#include "player/IKControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "player/PlayerController.h"

using namespace mm;

void IK::Describe(TypeInfo<IK>& t) {
    t.Field("PositionWeight", &IK::PositionWeight)
        .Field("RotationWeight", &IK::RotationWeight)
        .Field("Target", &IK::Target);
}

void IKControl::Start() {
    animator = GetComponent<Animator>();
    controller_ = GetComponent<PlayerController>();
}

bool IKControl::Aiming() {
    if (const PlayerController* c = controller_.Get()) return c->shootingMode;
    LogError(gameObject()->Path() + ": IKControl finds no PlayerController on its object; hand targeting stops");
    // With the component off, later passes stop; the false return makes Reach clear the weights,
    // so the hands go back to the animation.
    SetEnabled(false);
    return false;
}

void IKControl::Reach(AvatarIKGoal goal, const IK& hand) {
    Animator& a = *animator;
    if (!Aiming()) {
        // Target is not read on this path, so a hand without one does no harm outside shooting
        // mode.
        a.SetIKPositionWeight(goal, 0);
        a.SetIKRotationWeight(goal, 0);
        return;
    }
    a.SetIKPositionWeight(goal, hand.PositionWeight);
    a.SetIKRotationWeight(goal, hand.RotationWeight);
    a.SetIKPosition(goal, hand.Target->position());
    a.SetIKRotation(goal, hand.Target->rotation());
}

void IKControl::OnAnimatorIK(int) {
    Reach(AvatarIKGoal::LeftHand, LeftHandIK);
    Reach(AvatarIKGoal::RightHand, RightHandIK);
}

void IKControl::Describe(TypeInfo<IKControl>& t) {
    t.Field("LeftHandIK", &IKControl::LeftHandIK)
        .Field("RightHandIK", &IKControl::RightHandIK)
        .Field("animator", &IKControl::animator);
}
