/*
 * Turns a camera's pose and lens settings into matrices, and converts points between world space
 * and screen pixels in both directions. World points go through the view matrix, then the
 * projection, then the divide by w; the way back is computed directly from the lens settings
 * without inverting a matrix. Rays are built on that way back. The static lookups choose among the
 * engine's active cameras by depth.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/SdlDevices.h"

namespace mm {

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps a scaled camera object from stretching the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    Matrix4x4 p;
    const float n = nearClipPlane, f = farClipPlane;
    if (aspect <= 0) aspect = 1;
    // The bottom row is not written in this branch, so it relies on a new matrix giving w = 1.
    // With size 5 and aspect 2, x = 10 and y = 5 land on the edge at 1.
    if (orthographic) {
        const float h = orthographicSize > 0 ? orthographicSize : 1;
        p.Set(0, 0, 1 / (h * aspect));
        p.Set(1, 1, 1 / h);
        p.Set(2, 2, 2 / (f - n));
        p.Set(2, 3, -(f + n) / (f - n));
        return p;
    }
    // Left-handed: the camera looks down +Z, so w is +z and depth grows with distance.
    const float t = 1 / Mathf::Tan(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    p.Set(0, 0, t / aspect);
    p.Set(1, 1, t);
    // These two terms send the near plane to -1 and the far plane to 1 after the divide by w. For
    // n = 1, f = 3 they are 2 and -3: z = 1 gives -1/1, z = 3 gives 3/3.
    p.Set(2, 2, (f + n) / (f - n));
    p.Set(2, 3, -2 * f * n / (f - n));
    p.Set(3, 2, 1);
    p.Set(3, 3, 0);
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * Vector4(view, 1);
    // Points level with the camera have w near 0, and the floor avoids dividing by it. Behind the
    // camera w is negative, which mirrors x and y, so callers should look at the sign of z first.
    const float w = Mathf::Abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w * 0.5f + 0.5f) * screenSize.x, (clip.y / w * 0.5f + 0.5f) * screenSize.y, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, input::ScreenSize());
}

// With a 90 degree field of view on an 800 x 800 screen, pixel x = 600 gives nx = 0.5, and at z =
// 10 a local x of 5.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const {
    const float aspect = screenSize.x / screenSize.y;
    const float nx = screen.x / screenSize.x * 2 - 1, ny = screen.y / screenSize.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, screen.z};
    } else {
        const float halfH = Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * halfH * aspect * screen.z, ny * halfH * screen.z, screen.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

CameraRay Camera::ScreenPointToRay(Vector2 screen, Vector2 screenSize) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}, screenSize);
    // Parallel projection shares one direction; in perspective the ray runs from the eye through
    // the near point, which needs a near plane above 0.
    if (orthographic) return {nearPoint, transform()->forward()};
    return {nearPoint, (nearPoint - transform()->position()).normalized()};
}

CameraRay Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector2 size = input::ScreenSize();
    return ScreenPointToRay({viewport.x * size.x, viewport.y * size.y}, size);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::HasCurrent()) return out;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the order the engine returned them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    // What allCameras() would list first (least depth, then hierarchy order), among the tagged ones and
    // among all, in one pass over the engine's list of cameras: every health bar asks each frame.
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    Engine::Current().ForEachObjectOfType<Camera>([&](Camera* c) {
        if (!c->isActiveAndEnabled()) return false;
        // The strict < keeps the earlier camera on equal depth, matching the stable sort in
        // allCameras().
        if (!first || c->depth < first->depth) first = c;
        if (c->CompareTag("MainCamera") && (!tagged || c->depth < tagged->depth)) tagged = c;
        return false;
    });
    return tagged ? tagged : first;
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace mm
