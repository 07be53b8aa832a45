#pragma once
// Hand targeting of the robot while it aims its gun: in shooting mode both hands reach for their
// targets on the gun; otherwise the hand goals carry no weight.
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class Transform;
}

class PlayerController;

/// One hand's goal.
struct IK {
    float PositionWeight = 0;       ///< how far the hand moves to the target, 0..1
    float RotationWeight = 0;       ///< how far it turns to the target, 0..1
    mm::Ref<mm::Transform> Target;  ///< position and rotation the hand reaches for

    static void Describe(mm::TypeInfo<IK>& t);
};

/// On the robot, beside its state machine and PlayerController.
class IKControl : public mm::Behaviour, public mm::AnimatorIKReceiver {
public:
    IK LeftHandIK;                   ///< left hand
    IK RightHandIK;                  ///< right hand
    mm::Ref<mm::Animator> animator;  ///< the robot's state machine (first frame)

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;

    static void Describe(mm::TypeInfo<IKControl>& t);

private:
    bool Aiming();
    void Reach(mm::AvatarIKGoal goal, const IK& hand);
    mm::Ref<PlayerController> controller_;
};
