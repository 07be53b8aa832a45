#include "player/ThirdPersonUserControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Rigidbody.h"
#include "player/ThirdPersonCharacter.h"

using namespace mm;

void ThirdPersonUserControl::Start() {
    m_Character = GetComponent<ThirdPersonCharacter>();
    body_ = GetComponent<Rigidbody>();
}

void ThirdPersonUserControl::Update() {
    if (!m_Jump) {
        m_Jump = TouchInput::GetButtonDown("Jump");
        // The press pushes forward whether or not the robot stands on the ground.
        if (m_Jump) body_->AddForce(transform()->forward() * kJumpPush, ForceMode::Acceleration);
    }
    if (TouchInput::GetAxis("Vertical") == 0.0f) {
        transform()->Rotate(Vector3::up(), rotationSpeed * TouchInput::GetAxis("Rotate") * Time::deltaTime());
    }
}

void ThirdPersonUserControl::FixedUpdate() {
    const float h = takeHorizontalInput ? TouchInput::GetAxis("Horizontal") : 0.0f;
    const float v = TouchInput::GetAxis("Vertical");
    const bool crouch = Input::GetKey(KeyCode::C);
    if (Transform* cam = m_Cam.Get()) {
        Vector3 f = cam->forward();
        f.y = 0;
        m_CamForward = f.normalized();
        if (takeHorizontalInput) {
            m_Move = m_CamForward * v + cam->right() * h;
            // Backwards: the robot keeps its back to the camera and backs away from the view. Turning
            // round towards the camera would turn the chase camera with it (it follows the robot's yaw),
            // and the "behind" the robot turns to would turn away again: it would spin on the spot.
            m_Reversing = v < 0;
            if (m_Reversing) m_Move = -m_Move;
        } else {
            m_Move = m_CamForward * Mathf::Min(Mathf::Abs(v), kShootingSpeedCap);
            m_Reversing = false;  // the motor reads the backward input itself in this mode
        }
    } else {
        m_Move = Vector3::forward() * v + Vector3::right() * h;
        m_Reversing = false;
    }
    m_Character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;  // a request lives for one physics step
}

void ThirdPersonUserControl::Describe(TypeInfo<ThirdPersonUserControl>& t) {
    t.Field("takeHorizontalInput", &ThirdPersonUserControl::takeHorizontalInput)
        .Field("m_Character", &ThirdPersonUserControl::m_Character)
        .Field("m_Cam", &ThirdPersonUserControl::m_Cam)
        .Field("m_CamForward", &ThirdPersonUserControl::m_CamForward)
        .Field("m_Move", &ThirdPersonUserControl::m_Move)
        .Field("m_Jump", &ThirdPersonUserControl::m_Jump)
        .Field("m_Reversing", &ThirdPersonUserControl::m_Reversing)
        .Field("rotationSpeed", &ThirdPersonUserControl::rotationSpeed);
}
