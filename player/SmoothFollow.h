#pragma once
// A simple follow camera: behind and above a target, easing its yaw and height towards the target's.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class Transform;
}

/// Stand-alone follow component for a camera object.
class SmoothFollow : public mm::Behaviour {
public:
    mm::Ref<mm::Transform> target;  ///< followed object; nothing happens while empty
    float distance = 10;            ///< horizontal distance behind the target, metres
    float height = 5;               ///< height above the target's origin, metres
    float rotationDamping = 0;      ///< rate of the yaw's approach, per second
    float heightDamping = 0;        ///< rate of the height's approach, per second

    void LateUpdate() override;

    static void Describe(mm::TypeInfo<SmoothFollow>& t);

private:
    bool firstFrameDone_ = false;
};
