#include "platform/render/Mesh.h"

#include <array>

namespace mm {
namespace {

// How finely round shapes are cut: sides around, rings from pole to pole of a sphere.
struct Detail {
    int segments;
    int rings;
};
constexpr Detail kFine{24, 16};
constexpr Detail kCoarse{10, 6};  // for shadows: their outline needs few sides

void AddQuad(MeshData& m, Vector3 origin, Vector3 right, Vector3 up, Vector3 normal) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + right, normal, {1, 0}});
    m.vertices.push_back({origin + right + up, normal, {1, 1}});
    m.vertices.push_back({origin + up, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Rows of rings from bottom to top joined into a strip; ring r holds segments + 1 vertices (the seam twice).
void JoinRings(MeshData& m, uint32_t first, int rings, Detail d) {
    const auto stride = static_cast<uint32_t>(d.segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(d.segments); ++s) {
            const uint32_t a = first + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

// A ring of radius `radius` at height y with the given normal tilt (ny: vertical part of the normal).
void AddRing(MeshData& m, float y, float radius, float ny, float v, float normalRadius, Detail d) {
    for (int s = 0; s <= d.segments; ++s) {
        const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(d.segments);
        const float cx = Mathf::Cos(a), cz = Mathf::Sin(a);
        m.vertices.push_back({{cx * radius, y, cz * radius},
                              Vector3(cx * normalRadius, ny, cz * normalRadius).normalized(),
                              {static_cast<float>(s) / static_cast<float>(d.segments), v}});
    }
}

// Sphere-like shapes: a capsule is a sphere split at the equator with `halfStraight` metres of side between.
MeshData Rounded(float radius, float halfStraight, Detail d) {
    MeshData m;
    const float total = 2 * (radius + halfStraight);
    int rings = 0;
    for (int r = 0; r <= d.rings; ++r) {
        const float phi = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / static_cast<float>(d.rings);
        const float y = Mathf::Sin(phi) * radius, ring = Mathf::Cos(phi) * radius;
        const float offset = r < d.rings / 2 ? -halfStraight : (r > d.rings / 2 ? halfStraight : -halfStraight);
        AddRing(m, y + offset, ring, Mathf::Sin(phi), (y + offset + total / 2) / total, Mathf::Cos(phi), d);
        ++rings;
        if (r == d.rings / 2 && halfStraight > 0) {  // the top edge of the straight part
            AddRing(m, y + halfStraight, ring, 0, (y + halfStraight + total / 2) / total, 1, d);
            ++rings;
        }
    }
    JoinRings(m, 0, rings, d);
    return m;
}

MeshData Cylinder(Detail d) {
    MeshData m;
    AddRing(m, -1, 0.5f, 0, 0, 1, d);
    AddRing(m, 1, 0.5f, 0, 1, 1, d);
    JoinRings(m, 0, 2, d);
    for (float side : {-1.0f, 1.0f}) {  // caps: a centre and a ring facing out
        const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, side, 0}, {0, side, 0}, {0.5f, 0.5f}});
        for (int s = 0; s <= d.segments; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(d.segments);
            m.vertices.push_back({{Mathf::Cos(a) * 0.5f, side, Mathf::Sin(a) * 0.5f},
                                  {0, side, 0},
                                  {0.5f + Mathf::Cos(a) * 0.5f, 0.5f + Mathf::Sin(a) * 0.5f}});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(d.segments); ++s) {
            if (side > 0)
                m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
            else
                m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
        }
    }
    return m;
}

MeshData Cube() {
    MeshData m;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int i = 0; i < 3; ++i)
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 n = axes[i] * side;
            Vector3 u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
            if (side < 0) std::swap(u, v);
            AddQuad(m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
        }
    return m;
}

MeshData Build(PrimitiveType type, Detail d) {
    MeshData m;
    switch (type) {
        case PrimitiveType::Sphere:
            m = Rounded(0.5f, 0, d);
            break;
        case PrimitiveType::Capsule:
            m = Rounded(0.5f, 0.5f, d);
            break;
        case PrimitiveType::Cylinder:
            m = Cylinder(d);
            break;
        case PrimitiveType::Cube:
            m = Cube();
            break;
        case PrimitiveType::Plane:
            AddQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, Vector3::up());
            break;
        case PrimitiveType::Quad:
            AddQuad(m, {-0.5f, -0.5f, 0}, Vector3::right(), Vector3::up(), Vector3::back());
            break;
    }
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = Vector3::Min(m.boundsMin, v.position);
        m.boundsMax = Vector3::Max(m.boundsMax, v.position);
    }
    return m;
}

std::array<MeshData, kPrimitiveShapes> BuildAll(Detail d) {
    std::array<MeshData, kPrimitiveShapes> out;
    for (size_t i = 0; i < kPrimitiveShapes; ++i) out[i] = Build(static_cast<PrimitiveType>(i), d);
    return out;
}

}  // namespace

const MeshData& BuiltinMesh(PrimitiveType type) {
    static const std::array<MeshData, kPrimitiveShapes> meshes = BuildAll(kFine);
    return meshes[static_cast<size_t>(type)];
}

const MeshData& CoarseMesh(PrimitiveType type) {
    static const std::array<MeshData, kPrimitiveShapes> meshes = BuildAll(kCoarse);
    return meshes[static_cast<size_t>(type)];
}

}  // namespace mm
