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
        if (takeHorizontalInput)
            m_Move = m_CamForward * v + cam->right() * h;
        else
            m_Move = m_CamForward * Mathf::Min(Mathf::Abs(v), kShootingSpeedCap);
    } else {
        m_Move = Vector3::forward() * v + Vector3::right() * h;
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
        .Field("rotationSpeed", &ThirdPersonUserControl::rotationSpeed);
}
