#pragma once
// NavMeshSource: static geometry that the navigation mesh is built from. Levels put one on the ground,
// the roads and the buildings; a walkable source adds floor, a not-walkable one only blocks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// The form of a source's geometry.
enum class NavMeshSourceShape {
    Box,   ///< a solid box: `center` and `size` in the object's space
    Mesh,  ///< the triangles `vertices` / `triangles` in the object's space (either winding)
};

/// Geometry for the navigation-mesh build, in its object's transform. Only sources that are enabled on
/// active objects when the mesh is built count; moving one later changes nothing until the next build.
class NavMeshSource : public Behaviour {
public:
    NavMeshSourceShape shape = NavMeshSourceShape::Box;  ///< box or triangle mesh
    Vector3 center{0, 0, 0};                             ///< box centre in the object's space
    Vector3 size{1, 1, 1};                               ///< box size in the object's space
    std::vector<Vector3> vertices;                       ///< mesh vertices in the object's space
    std::vector<int> triangles;                          ///< mesh triangles, three vertex indices each
    /// Area type 0..15: 0 walkable (NavMesh::Walkable), 1 not walkable (NavMesh::NotWalkable); the other
    /// values are walkable areas that area masks can pick out (bit `area` of a mask).
    int area = 0;

    static void Describe(TypeInfo<NavMeshSource>& t);
};

}  // namespace mm
