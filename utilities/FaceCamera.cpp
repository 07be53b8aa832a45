#include "utilities/FaceCamera.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

using namespace mm;

void FaceCamera::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // The sign's front (+Z) points away from the camera, so its face is seen the right way round.
    Vector3 away = transform()->position() - camera->transform()->position();
    if (upright) away.y = 0;
    if (away.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(Quaternion::LookRotation(away.normalized(), Vector3::up()));
}

void FaceCamera::Describe(TypeInfo<FaceCamera>& t) {
    t.Field("upright", &FaceCamera::upright);
}
