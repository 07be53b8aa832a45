#pragma once
// Turns the on-screen controls into the motor's input: the movement vector once per physics step, the
// jump request and the turn-on-the-spot axis once per frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {
class Rigidbody;
class Transform;
}  // namespace mm

class ThirdPersonCharacter;

/// Input of the robot form.
class ThirdPersonUserControl : public mm::Behaviour {
public:
    bool takeHorizontalInput = true;            ///< true: camera-relative steering; false: forward/backward (shooting)
    mm::Ref<ThirdPersonCharacter> m_Character;  ///< the motor (first frame)
    mm::Ref<mm::Transform> m_Cam;               ///< defines the steering's forward; may be empty (world axes)
    mm::Vector3 m_CamForward;                   ///< last horizontal camera forward
    mm::Vector3 m_Move;                         ///< last movement vector handed to the motor
    bool m_Jump = false;                        ///< a jump request waits for the next physics step
    bool m_Reversing = false;                   ///< camera-relative steering backs the robot up (backward input)
    float rotationSpeed = 0;                    ///< degrees per second per unit of "Rotate"

    /// Forward push of a jump press, m/s² for one physics step.
    static constexpr float kJumpPush = 500;
    /// Largest forward amount of forward/backward steering.
    static constexpr float kShootingSpeedCap = 0.6f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(mm::TypeInfo<ThirdPersonUserControl>& t);

private:
    mm::Ref<mm::Rigidbody> body_;  // pushed forward by a jump press
};
