#pragma once
// Where the sun's shadow map lies: an orthographic box along the sunlight that covers what the camera sees
// up to a shadow distance. The box keeps its size whatever the camera does (it depends only on the view's
// shape) and its centre moves in whole texels of the map, so shadow edges do not crawl as the camera moves
// or turns. Plain math, no GL.
#include "platform/core/Math.h"

namespace mm::render {

/// Size and reach of the shadow map.
struct ShadowSettings {
    int mapSize = 1024;        ///< texels along each side of the map
    float distance = 45;       ///< metres in front of the camera that get shadows
    float behindCamera = 4;    ///< metres behind the camera still covered (casters near it, its own robot)
    float towardsLight = 120;  ///< metres beyond the box, towards the sun, where casters are still drawn
};

/// The box of one frame.
struct ShadowBox {
    Matrix4x4 worldToMap;  ///< world → the map's clip space (x, y, z in -1..1 inside the box)
    float texelWorld = 0;  ///< metres a texel of the map covers
};

/// The box for a camera at `position` looking along `forward` with this vertical field of view (degrees) and
/// aspect (width / height), lit by sunlight travelling along `sunDirection` (unit length).
ShadowBox FitShadowBox(Vector3 position, Vector3 forward, float fieldOfView, float aspect, Vector3 sunDirection,
                       const ShadowSettings& settings);

}  // namespace mm::render
