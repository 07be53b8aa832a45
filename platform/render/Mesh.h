#pragma once
// The built-in shapes, as triangle lists with normals and texture coordinates. Sizes follow the usual
// engine primitives: a 1 m cube, a 1 m sphere, a capsule and a cylinder 2 m tall and 1 m wide, a
// 10 m × 10 m plane facing up and a 1 m quad facing -Z. All are centred on their origin.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace mm {

/// The shapes a mesh renderer can draw without a model.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
/// How many built-in shapes there are.
inline constexpr size_t kPrimitiveShapes = 6;

/// One corner of a triangle.
struct MeshVertex {
    Vector3 position;  ///< metres, in the shape's own space
    Vector3 normal;    ///< unit outward normal
    Vector2 uv;        ///< texture coordinate, (0, 0) bottom-left of the texture
};

/// Triangles of a shape: three indices each.
struct MeshData {
    std::vector<MeshVertex> vertices;  ///< corners
    std::vector<uint32_t> indices;     ///< three per triangle
    Vector3 boundsMin;                 ///< smallest corner of the box around the shape
    Vector3 boundsMax;                 ///< largest corner of the box around the shape
    /// The surface shuts a space in with its front faces turned out: from outside its back faces are always
    /// hidden behind front ones, so they need not be drawn.
    bool closed = false;
};

/// Whether the triangles shut a space in, front faces out: once corners at the same place are taken as one,
/// every edge of a triangle (those squashed to a line or a point left out) is run the other way by exactly one
/// other triangle, and the space they enclose is larger than nothing. A front face runs its corners clockwise
/// seen from in front (as a screen shows it: the space is left-handed, x right, y up, z ahead).
bool IsClosed(const MeshData& mesh);

/// How finely the round parts of a shape are cut: Fine, Medium for what looks small in the view, Coarse for
/// shadows and what looks smaller still. The corners of every cut lie on the true round surface; shapes without
/// round parts are the same in every cut.
enum class MeshCut { Fine, Medium, Coarse };
inline constexpr size_t kMeshCuts = 3;

/// The shape's triangles in a cut (built once, then shared).
const MeshData& BuiltinMesh(PrimitiveType type, MeshCut cut = MeshCut::Fine);
/// The cut for shadows: round parts with few sides.
inline const MeshData& CoarseMesh(PrimitiveType type) {
    return BuiltinMesh(type, MeshCut::Coarse);
}
/// The radius in pixels below which round parts of a cut show an outline within half a pixel of a true circle.
float RoundBelowPixels(MeshCut cut);

}  // namespace mm
