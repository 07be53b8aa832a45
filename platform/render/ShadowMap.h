#pragma once
// Where the sun's shadow map lies: an orthographic box along the sunlight that covers what the camera sees
// (through a perspective or a parallel view) up to a shadow distance. The box keeps its size whatever the camera does (it depends only on the view's
// shape) and its centre moves in whole texels of the map, so shadow edges do not crawl as the camera moves
// or turns. It is a little larger than the view needs, so that it can stay where it is while the view moves
// a few metres: as long as it stays, the shadows of what does not move need not be drawn again. Plain math,
// no GL.
#include "platform/core/Math.h"

namespace mm::render {

/// Size and reach of the shadow map.
struct ShadowSettings {
    int mapSize = 1024;        ///< texels along each side of the map
    float distance = 45;       ///< metres in front of the camera that get shadows
    float behindCamera = 4;    ///< metres behind the camera still covered (casters near it, its own robot)
    float towardsLight = 120;  ///< metres beyond the box, towards the sun, where casters are still drawn
    float slack = 4;           ///< metres the view may move, across or along the sunlight, before the box follows
};

/// The cheaper shadows of the Low quality: half the texels a side over two thirds of the distance, so a
/// texel covers a little more ground than in `high` and the map costs a quarter of the memory.
ShadowSettings LowShadowSettings(const ShadowSettings& high);

/// The box of one frame.
struct ShadowBox {
    Matrix4x4 worldToMap;  ///< world → the map's clip space (x, y, z in -1..1 inside the box)
    float texelWorld = 0;  ///< metres a texel of the map covers
    Vector3 viewCentre;    ///< the middle of the view it was fitted to, in the light's axes (x, y across, z along)
    Vector3 sunDirection;  ///< the sunlight it was fitted to
    /// Both boxes lie in the same place (fitted to the same view's middle, sun and size).
    bool SamePlace(const ShadowBox& o) const {
        return texelWorld == o.texelWorld && viewCentre == o.viewCentre && sunDirection == o.sunDirection;
    }
};

/// The box for a camera at `position` looking along `forward` with this vertical field of view (degrees) and
/// aspect (width / height), lit by sunlight travelling along `sunDirection` (unit length). With an
/// `orthographicSize` above 0 the view is parallel, that many metres from its middle to its top (the field of
/// view is then not used): the box covers its width and height up to the shadow distance.
ShadowBox FitShadowBox(Vector3 position, Vector3 forward, float fieldOfView, float aspect, Vector3 sunDirection,
                       const ShadowSettings& settings, float orthographicSize = 0);

/// `previous` while it still covers the view (the view's middle has not moved more than the slack from where
/// the box was fitted to it, the sun and the box's size are the same); else the box fitted to the view anew.
ShadowBox FollowShadowBox(const ShadowBox& previous, Vector3 position, Vector3 forward, float fieldOfView, float aspect,
                          Vector3 sunDirection, const ShadowSettings& settings, float orthographicSize = 0);

}  // namespace mm::render
