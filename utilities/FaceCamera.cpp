#include "utilities/FaceCamera.h"

#include <bit>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

using namespace mm;

namespace {

// The same bits, so a repeated turn is skipped only when it would be made from exactly the same offset.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

void FaceCamera::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    Transform* t = transform();
    // The sign's front (+Z) points away from the camera, so its face is seen the right way round.
    Vector3 away = t->position() - camera->transform()->position();
    if (upright) away.y = 0;
    // Most signs hang over enemies that stand and shoot under a camera at rest: nothing has turned or
    // moved the sign or its parents since its last turn (its version is the one that turn left), and the
    // offset is the same, so it already faces the camera.
    if (turned_ && t->version() == turnedVersion_ && SameBits(away, turnedAway_)) return;
    if (away.sqrMagnitude() < 1e-8f) return;
    t->SetRotation(Quaternion::LookRotation(away.normalized(), Vector3::up()));
    turned_ = true;
    turnedAway_ = away;
    turnedVersion_ = t->version();
}

void FaceCamera::Describe(TypeInfo<FaceCamera>& t) {
    t.Field("upright", &FaceCamera::upright);
}
