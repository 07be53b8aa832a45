#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace mm {
namespace {

// How finely round shapes are cut: sides around, rings from pole to pole of a sphere.
struct Detail {
    int segments;
    int rings;
};
constexpr std::array<Detail, kMeshCuts> kCuts{{{24, 16}, {16, 10}, {10, 6}}};  // by MeshCut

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
    m.closed = IsClosed(m);
    return m;
}

std::array<MeshData, kPrimitiveShapes> BuildAll(Detail d) {
    std::array<MeshData, kPrimitiveShapes> out;
    for (size_t i = 0; i < kPrimitiveShapes; ++i) out[i] = Build(static_cast<PrimitiveType>(i), d);
    return out;
}

}  // namespace

bool IsClosed(const MeshData& mesh) {
    if (mesh.vertices.empty() || mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) return false;
    // Corners closer than a hair of the shape's size are one corner (seams repeat corners for their
    // texture coordinates and normals, and a full turn of sines and cosines does not end exactly where it began).
    Vector3 lo = mesh.vertices.front().position, hi = lo;
    for (const MeshVertex& v : mesh.vertices) {
        lo = Vector3::Min(lo, v.position);
        hi = Vector3::Max(hi, v.position);
    }
    const float hair = 1e-5f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-3f});
    std::vector<uint32_t> corner(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        corner[i] = static_cast<uint32_t>(i);
        const Vector3 p = mesh.vertices[i].position;
        for (size_t j = 0; j < i; ++j) {
            const Vector3 q = mesh.vertices[j].position;
            if (std::abs(p.x - q.x) <= hair && std::abs(p.y - q.y) <= hair && std::abs(p.z - q.z) <= hair) {
                corner[i] = corner[j];
                break;
            }
        }
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges;  // edge from corner to corner -> triangles running it
    double volume = 0;                                   // six times the enclosed volume
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        uint32_t c[3];
        for (size_t k = 0; k < 3; ++k) {
            if (mesh.indices[t + k] >= mesh.vertices.size()) return false;
            c[k] = corner[mesh.indices[t + k]];
        }
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;  // a line or a point: covers nothing
        for (size_t k = 0; k < 3; ++k) ++edges[{c[k], c[(k + 1) % 3]}];
        const Vector3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                      d = mesh.vertices[mesh.indices[t + 2]].position;
        volume += static_cast<double>(Vector3::Dot(a, Vector3::Cross(b, d)));
    }
    if (edges.empty()) return false;
    for (const auto& [edge, count] : edges) {
        if (count != 1) return false;
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return volume > 0;
}

const MeshData& BuiltinMesh(PrimitiveType type, MeshCut cut) {
    static const std::array<std::array<MeshData, kPrimitiveShapes>, kMeshCuts> meshes = [] {
        std::array<std::array<MeshData, kPrimitiveShapes>, kMeshCuts> all;
        for (size_t c = 0; c < kMeshCuts; ++c) all[c] = BuildAll(kCuts[c]);
        return all;
    }();
    return meshes[static_cast<size_t>(cut)][static_cast<size_t>(type)];
}

float RoundBelowPixels(MeshCut cut) {
    // A circle cut into n sides strays from the true one by at most 1 - cos(pi / n) of its radius; a ring of
    // the sphere from pole to pole has twice as many sides as rings.
    const Detail d = kCuts[static_cast<size_t>(cut)];
    const int sides = std::min(d.segments, 2 * d.rings);
    return 0.5f / (1 - Mathf::Cos(Mathf::PI / static_cast<float>(sides)));
}

}  // namespace mm
