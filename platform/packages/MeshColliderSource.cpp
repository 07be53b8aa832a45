/*
 * Merges the triangles of the shapes an object draws into one vertex list and one index list when
 * it wakes, then hands both to its MeshCollider. A renderer's model takes precedence over its
 * single built-in mesh, and each model part is placed by its local matrix.
 */
#include "platform/packages/MeshColliderSource.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace mm {
namespace {

// Appends a shape's triangles, moved by `pose`.
void Append(const MeshData& shape, const Matrix4x4& pose, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // A shape's indices count from its own first vertex, so they shift by the vertices already
    // listed: after a 24-vertex part, index 3 becomes 27.
    const int base = static_cast<int>(vertices.size());
    for (const MeshVertex& v : shape.vertices) vertices.push_back(pose.MultiplyPoint3x4(v.position));
    for (uint32_t i : shape.indices) indices.push_back(base + static_cast<int>(i));
}

}  // namespace

void MeshColliderSource::Awake() {
    auto* collider = GetComponent<MeshCollider>();
    const auto* renderer = GetComponent<MeshRenderer>();
    // Without both components the collider is left untouched.
    if (!collider || !renderer) {
        LogWarning("MeshColliderSource on " + gameObject()->Path() +
                   " needs a MeshCollider and a MeshRenderer beside it");
        return;
    }
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    if (renderer->model) {
        for (const ModelPart& part : renderer->model->parts)
            Append(BuiltinMesh(part.shape), part.LocalMatrix(), vertices, indices);
    } else {
        Append(BuiltinMesh(renderer->mesh), Matrix4x4::identity(), vertices, indices);
    }
    collider->SetMesh(std::move(vertices), std::move(indices));
}

void MeshColliderSource::Describe(TypeInfo<MeshColliderSource>& /*t*/) {}

}  // namespace mm
