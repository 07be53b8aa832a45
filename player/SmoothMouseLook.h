#pragma once
// The look camera of shooting mode: the rig turns with the drag on the robot's touch area, pitch within
// limits, and follows the wanted orientation smoothly, at the same speed in slow motion.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {
class Transform;
}

/// On the rig root; enabled in shooting mode.
class SmoothMouseLook : public mm::Behaviour {
public:
    mm::Ref<mm::Transform> playerObj;  ///< the robot
    float sensitivity = 3.5f;          ///< look sensitivity; copied into sensitivityAmt when enabled
    float sensitivityAmt = 3.5f;       ///< sensitivity in use
    float minimumY = -85;              ///< lowest pitch, degrees
    float maximumY = 85;               ///< highest pitch, degrees
    float rotationX = 0;               ///< accumulated yaw, degrees, unbounded
    float rotationY = 0;               ///< accumulated pitch, degrees, clamped
    mm::Quaternion originalRotation;   ///< base orientation the look angles apply to
    float smoothSpeed = 0.35f;         ///< blend speed towards the look orientation
    bool dzAiming = false;             ///< while set, look input is ignored
    bool invertVerticalLook = false;   ///< inverts the pitch input
    bool thirdPerson = false;          ///< computes the angles without moving the rig

    /// Seconds of scaled time the look input is ignored after ResetCam.
    static constexpr float kResetPause = 1.0f;

    void OnEnable() override;
    void LateUpdate() override;
    /// Re-bases the look on the rig's current orientation and ignores input for kResetPause seconds.
    void ResetCam();
    /// Ends the input-free period.
    void Smooth();
    /// The angle's remainder of a division by 360 (sign of the angle), then clamped into [min, max].
    static float ClampAngle(float angle, float min, float max);

    static void Describe(mm::TypeInfo<SmoothMouseLook>& t);
};
