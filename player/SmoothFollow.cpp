/*
 * Places its object behind a target after the frame's updates, easing yaw and height separately
 * and then looking straight at the target.
 */
#include "player/SmoothFollow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

using namespace mm;

void SmoothFollow::LateUpdate() {
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        return;
    }
    Transform* t = target.Get();
    if (!t) return;
    Transform* self = transform();
    const float dt = Time::deltaTime();
    const float wantedYaw = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    // LerpAngle turns the shorter way round. From 0 towards 90 degrees with damping 3 and 0.02 s,
    // the step is 0.06 of the gap, or 5.4 degrees; damping 0 never turns.
    const float yaw = Mathf::LerpAngle(self->eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float newHeight = Mathf::Lerp(self->position().y, wantedHeight, heightDamping * dt);
    Vector3 p = t->position() - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    // Only height is eased; horizontal distance is exact each frame.
    p.y = newHeight;
    self->SetPosition(p);
    self->LookAt(t->position(), Vector3::up());
}

void SmoothFollow::Describe(TypeInfo<SmoothFollow>& t) {
    t.Field("target", &SmoothFollow::target)
        .Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("rotationDamping", &SmoothFollow::rotationDamping)
        .Field("heightDamping", &SmoothFollow::heightDamping);
}
