#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

namespace mm::render {

ShadowBox FitShadowBox(Vector3 position, Vector3 forward, float fieldOfView, float aspect, Vector3 sunDirection,
                       const ShadowSettings& settings) {
    // The sphere around the view's slice [-behind, distance]: its radius depends on the view's shape only,
    // so the box never changes size. The far corners lie `spread` metres off the axis per metre ahead.
    const float tanY = std::tan(Mathf::Deg2Rad * std::clamp(fieldOfView, 1.0f, 170.0f) * 0.5f);
    const float tanX = tanY * std::max(aspect, 0.01f);
    const float spread2 = tanX * tanX + tanY * tanY;
    const float far = std::max(settings.distance, 1.0f), near = -std::max(settings.behindCamera, 0.0f);
    // Equal distance to the near and far corners, but never beyond the far plane.
    float along = std::min((1 + spread2) * (far + near) * 0.5f, far);
    const float nearCorner = std::sqrt(near * near * spread2 + (along - near) * (along - near));
    const float farCorner = std::sqrt(far * far * spread2 + (far - along) * (far - along));
    const float radius = std::max(nearCorner, farCorner);

    // The light's axes: x and y across the sunlight, z along it.
    const Vector3 z = sunDirection.normalized();
    const Vector3 helper = std::fabs(z.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Vector3 x = Vector3::Cross(helper, z).normalized();
    const Vector3 y = Vector3::Cross(z, x);

    const Vector3 centre = position + forward.normalized() * along;
    const float texel = 2 * radius / static_cast<float>(std::max(settings.mapSize, 1));
    // Whole texels across the light, so every texel of the map covers the same ground from frame to frame.
    const float cx = std::floor(Vector3::Dot(centre, x) / texel) * texel;
    const float cy = std::floor(Vector3::Dot(centre, y) / texel) * texel;
    const float cz = Vector3::Dot(centre, z);
    const float zNear = cz - radius - std::max(settings.towardsLight, 0.0f), zFar = cz + radius;
    const float zMid = (zNear + zFar) * 0.5f, zHalf = (zFar - zNear) * 0.5f;

    ShadowBox box;
    box.texelWorld = texel;
    auto row = [&](int r, Vector3 axis, float scale, float offset) {
        box.worldToMap.Set(r, 0, axis.x * scale);
        box.worldToMap.Set(r, 1, axis.y * scale);
        box.worldToMap.Set(r, 2, axis.z * scale);
        box.worldToMap.Set(r, 3, -offset * scale);
    };
    row(0, x, 1 / radius, cx);
    row(1, y, 1 / radius, cy);
    row(2, z, 1 / zHalf, zMid);
    return box;
}

}  // namespace mm::render
