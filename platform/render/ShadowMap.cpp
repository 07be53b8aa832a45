#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

namespace mm::render {

namespace {

// The sphere around the view's slice [-behind, distance]: how far ahead of the camera its middle lies and
// its radius. Both depend on the view's shape only, so the box never changes size.
struct ViewSphere {
    float along = 0, radius = 0;
};

ViewSphere SphereOfView(float fieldOfView, float aspect, float orthographicSize, const ShadowSettings& settings) {
    const float far = std::max(settings.distance, 1.0f), near = -std::max(settings.behindCamera, 0.0f);
    if (orthographicSize > 0) {
        // A box: the middle of its slice, out to its corners.
        const float halfY = orthographicSize, halfX = halfY * std::max(aspect, 0.01f), halfZ = (far - near) * 0.5f;
        return {(far + near) * 0.5f, std::sqrt(halfX * halfX + halfY * halfY + halfZ * halfZ)};
    }
    // The far corners lie `spread` metres off the axis per metre ahead.
    const float tanY = std::tan(Mathf::Deg2Rad * std::clamp(fieldOfView, 1.0f, 170.0f) * 0.5f);
    const float tanX = tanY * std::max(aspect, 0.01f);
    const float spread2 = tanX * tanX + tanY * tanY;
    // Equal distance to the near and far corners, but never beyond the far plane.
    const float along = std::min((1 + spread2) * (far + near) * 0.5f, far);
    const float nearCorner = std::sqrt(near * near * spread2 + (along - near) * (along - near));
    const float farCorner = std::sqrt(far * far * spread2 + (far - along) * (far - along));
    return {along, std::max(nearCorner, farCorner)};
}

// The light's axes: x and y across the sunlight, z along it.
void LightAxes(Vector3 sunDirection, Vector3& x, Vector3& y, Vector3& z) {
    z = sunDirection.normalized();
    const Vector3 helper = std::fabs(z.y) > 0.99f ? Vector3::forward() : Vector3::up();
    x = Vector3::Cross(helper, z).normalized();
    y = Vector3::Cross(z, x);
}

}  // namespace

ShadowSettings LowShadowSettings(const ShadowSettings& high) {
    ShadowSettings low = high;
    low.mapSize = std::max(high.mapSize / 2, 16);
    low.distance = high.distance * 2 / 3;
    return low;
}

ShadowBox FitShadowBox(Vector3 position, Vector3 forward, float fieldOfView, float aspect, Vector3 sunDirection,
                       const ShadowSettings& settings, float orthographicSize) {
    const ViewSphere sphere = SphereOfView(fieldOfView, aspect, orthographicSize, settings);
    // The view's middle may move this far from where the box was fitted before the box must follow it.
    const float slack = std::max(settings.slack, 0.0f);
    const float half = sphere.radius + slack;
    Vector3 x, y, z;
    LightAxes(sunDirection, x, y, z);

    const Vector3 centre = position + forward.normalized() * sphere.along;
    const float texel = 2 * half / static_cast<float>(std::max(settings.mapSize, 1));
    // Whole texels across the light, so every texel of the map covers the same ground from frame to frame.
    const float cx = std::floor(Vector3::Dot(centre, x) / texel) * texel;
    const float cy = std::floor(Vector3::Dot(centre, y) / texel) * texel;
    const float cz = Vector3::Dot(centre, z);
    const float zNear = cz - half - std::max(settings.towardsLight, 0.0f), zFar = cz + half;
    const float zMid = (zNear + zFar) * 0.5f, zHalf = (zFar - zNear) * 0.5f;

    ShadowBox box;
    box.texelWorld = texel;
    box.viewCentre = {Vector3::Dot(centre, x), Vector3::Dot(centre, y), cz};
    box.sunDirection = sunDirection;
    auto row = [&](int r, Vector3 axis, float scale, float offset) {
        box.worldToMap.Set(r, 0, axis.x * scale);
        box.worldToMap.Set(r, 1, axis.y * scale);
        box.worldToMap.Set(r, 2, axis.z * scale);
        box.worldToMap.Set(r, 3, -offset * scale);
    };
    row(0, x, 1 / half, cx);
    row(1, y, 1 / half, cy);
    row(2, z, 1 / zHalf, zMid);
    return box;
}

ShadowBox FollowShadowBox(const ShadowBox& previous, Vector3 position, Vector3 forward, float fieldOfView, float aspect,
                          Vector3 sunDirection, const ShadowSettings& settings, float orthographicSize) {
    ShadowBox fitted = FitShadowBox(position, forward, fieldOfView, aspect, sunDirection, settings, orthographicSize);
    // The square the box spans is `slack` wider on every side than the view's sphere, and the texel snap
    // moved the box by less than a texel: a middle within slack - texel of the fitted one is still covered.
    const float slack = std::max(settings.slack, 0.0f) - previous.texelWorld;
    const Vector3 moved = fitted.viewCentre - previous.viewCentre;
    const bool keep = previous.texelWorld == fitted.texelWorld && previous.sunDirection == sunDirection &&
                      std::fabs(moved.x) <= slack && std::fabs(moved.y) <= slack && std::fabs(moved.z) <= slack;
    return keep ? previous : fitted;
}

}  // namespace mm::render
