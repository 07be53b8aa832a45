#pragma once
// The chase camera of the robot's rig: a fixed pitch, the yaw eased towards the robot's, pulled in front
// of obstacles on the line-of-sight layers; or parked at a fixed viewpoint.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"

namespace mm {
class Camera;
class GameObject;
class Transform;
}  // namespace mm

/// On the rig root; enabled in normal play.
class FollowCamera : public mm::Behaviour {
public:
    mm::Ref<mm::GameObject> Target;                        ///< the robot
    mm::Ref<mm::Transform> target;                         ///< its transform (first frame)
    float smooth = 0.3f;                                   ///< smoothing time of the yaw, seconds
    float distance = 5;                                    ///< distance behind the pivot, metres
    float height = 1;                                      ///< pivot height above the target's origin, metres
    float Angle = 20;                                      ///< fixed pitch, degrees (positive looks down)
    std::vector<mm::Ref<mm::Transform>> cameraSwitchView;  ///< fixed viewpoints
    int Switch = 0;                                        ///< 0 follows; n sits at viewpoint n (1-based)
    mm::LayerMask lineOfSightMask;                         ///< layers that pull the camera in front of obstacles
    float yVelocity = 0;                                   ///< state of the yaw smoothing
    float Speed = 0;                                       ///< widens the field of view

    void Start() override;
    void LateUpdate() override;

    /// Field of view for a speed: 60 + Speed / 10, within 60..90 degrees.
    static float FieldOfViewFor(float speed);

    static void Describe(mm::TypeInfo<FollowCamera>& t);

private:
    mm::Camera* Lens();
    mm::Ref<mm::Camera> lens_;  // first camera on the rig or below, found once
};
