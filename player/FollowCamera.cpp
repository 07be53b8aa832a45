/*
 * Places the camera rig in LateUpdate, after setting the field of view from Speed. A nonzero
 * Switch puts the rig at a fixed viewpoint; otherwise it trails the target, turning smoothly to
 * its yaw and moving closer when something blocks the view. yVelocity carries the turning speed
 * from one frame to the next.
 */
#include "player/FollowCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace mm;

namespace {
constexpr float kViewpointTurnRate = 5;  // per second, towards a fixed viewpoint's rotation
}

float FollowCamera::FieldOfViewFor(float speed) {
    // Speed 100 gives 70 degrees; 300 and above stay at 90, and negative speeds at 60.
    return Mathf::Clamp(60.0f + speed / 10.0f, 60.0f, 90.0f);
}

void FollowCamera::Start() {
    target = Target->transform();
}

Camera* FollowCamera::Lens() {
    if (!lens_.Alive()) lens_ = GetComponentInChildren<Camera>();
    return lens_.Get();
}

void FollowCamera::LateUpdate() {
    if (Camera* cam = Lens()) cam->fieldOfView = FieldOfViewFor(Speed);
    Transform* rig = transform();
    const float dt = Time::deltaTime();
    if (Switch != 0) {
        // Switch counts from 1, so 1 selects entry 0; a negative value fails the range test just
        // like one past the end.
        const int index = Switch - 1;
        if (index < 0 || index >= static_cast<int>(cameraSwitchView.size()))
            throw MissingReference("FollowCamera.Switch names no entry of cameraSwitchView");
        Transform* view = cameraSwitchView[static_cast<size_t>(index)].operator->();
        rig->SetPosition(view->position());
        // The position jumps at once while the rotation eases: a frame of 0.02 s covers a tenth of
        // the remaining turn, and frames of 0.2 s or longer finish it.
        rig->SetRotation(Quaternion::Lerp(rig->rotation(), view->rotation(), Mathf::Clamp01(kViewpointTurnRate * dt)));
        return;
    }
    Transform* followed = target.operator->();
    const float yaw = Mathf::SmoothDampAngle(rig->eulerAngles().y, followed->eulerAngles().y, yVelocity, smooth, dt);
    rig->SetEulerAngles({Angle, yaw, 0});
    // Taken after the new angles are set, so the offset matches this frame's rotation.
    const Vector3 back = rig->rotation() * Vector3::back();
    const Vector3 pivot = followed->position() + Vector3{0, height, 0};
    float d = distance;
    RaycastHit obstacle;
    // The ray runs from the pivot outwards, so with distance 5 and an obstacle at 3 the rig stops
    // at 3.
    if (Physics::Raycast(pivot, back, &obstacle, distance, lineOfSightMask.value)) d = obstacle.distance;
    rig->SetPosition(pivot + back * d);
}

void FollowCamera::Describe(TypeInfo<FollowCamera>& t) {
    t.Field("Target", &FollowCamera::Target)
        .Field("target", &FollowCamera::target)
        .Field("smooth", &FollowCamera::smooth)
        .Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("Angle", &FollowCamera::Angle)
        .Field("cameraSwitchView", &FollowCamera::cameraSwitchView)
        .Field("Switch", &FollowCamera::Switch)
        .Field("lineOfSightMask", &FollowCamera::lineOfSightMask)
        .Field("yVelocity", &FollowCamera::yVelocity)
        .Field("Speed", &FollowCamera::Speed);
}
