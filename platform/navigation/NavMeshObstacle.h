#pragma once
// NavMeshObstacle: a box or an upright cylinder that cuts a hole into the navigation mesh while it is
// enabled on an active object (a building that stands, a parked vehicle). Agents plan around the hole;
// switching the obstacle off (or destroying it) gives the ground back.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// The form of an obstacle.
enum class NavMeshObstacleShape {
    Box,      ///< `center` and `size` in the object's space; turns with the object about Y
    Capsule,  ///< an upright cylinder of `radius` and `height` around `center`
};

/// A carving obstacle. The hole follows the object when it moves or turns (re-cut in the frame after).
class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;  ///< box or cylinder
    Vector3 center{0, 0, 0};                                 ///< centre in the object's space
    Vector3 size{1, 1, 1};                                   ///< box size in the object's space
    float radius = 0.5f;  ///< cylinder radius, scaled by the object's larger horizontal scale
    float height = 2.0f;  ///< cylinder height, scaled by the object's vertical scale

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeInfo<NavMeshObstacle>& t);
};

}  // namespace mm
