// Which meshes shut a space in with their faces turned out: those whose back faces need never be drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Mesh.h"

namespace mm::test {
namespace {

MeshData Edited(PrimitiveType shape, void (*edit)(MeshData&)) {
    MeshData m = BuiltinMesh(shape);
    edit(m);
    return m;
}

// Four corners each used by three faces, as a hand-made mesh without repeated corners would be.
MeshData Tetrahedron() {
    MeshData m;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)})
        m.vertices.push_back({p, {}, {}});
    m.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    return m;
}

TEST(MeshClosedTest, OnlyShapesThatShutASpaceInWithTheirFacesOutAreClosed) {
    struct Case {
        std::string name;
        MeshData mesh;
        bool closed;
    };
    const Case cases[] = {
        {"cube", BuiltinMesh(PrimitiveType::Cube), true},
        {"sphere", BuiltinMesh(PrimitiveType::Sphere), true},
        {"capsule", BuiltinMesh(PrimitiveType::Capsule), true},
        {"cylinder", BuiltinMesh(PrimitiveType::Cylinder), true},
        {"medium sphere", BuiltinMesh(PrimitiveType::Sphere, MeshCut::Medium), true},
        {"medium capsule", BuiltinMesh(PrimitiveType::Capsule, MeshCut::Medium), true},
        {"medium cylinder", BuiltinMesh(PrimitiveType::Cylinder, MeshCut::Medium), true},
        {"coarse sphere", CoarseMesh(PrimitiveType::Sphere), true},
        {"coarse capsule", CoarseMesh(PrimitiveType::Capsule), true},
        {"coarse cylinder", CoarseMesh(PrimitiveType::Cylinder), true},
        {"tetrahedron sharing its corners", Tetrahedron(), true},
        {"plane", BuiltinMesh(PrimitiveType::Plane), false},
        {"quad", BuiltinMesh(PrimitiveType::Quad), false},
        {"box without a lid", Edited(PrimitiveType::Cube, [](MeshData& m) { m.indices.resize(m.indices.size() - 6); }),
         false},
        {"cube with one triangle flipped",
         Edited(PrimitiveType::Cube, [](MeshData& m) { std::swap(m.indices[1], m.indices[2]); }), false},
        {"cube turned inside out",
         Edited(PrimitiveType::Cube,
                [](MeshData& m) {
                    for (size_t t = 0; t < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
                }),
         false},
        {"cube with a face twice",
         Edited(PrimitiveType::Cube,
                [](MeshData& m) { m.indices.insert(m.indices.end(), m.indices.begin(), m.indices.begin() + 6); }),
         false},
        {"cube with a triangle squashed to a line",
         Edited(PrimitiveType::Cube,
                [](MeshData& m) {
                    m.indices.insert(m.indices.end(), {0, 1, 1});
                }),
         true},
        {"cube with an index past its corners",
         Edited(PrimitiveType::Cube, [](MeshData& m) { m.indices[0] = static_cast<uint32_t>(m.vertices.size()); }),
         false},
        {"nothing", MeshData{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsClosed(c.mesh), c.closed) << c.name;
    // The shapes carry the answer from when they were built, the same in every cut: which faces a shape's
    // parts leave out is decided once for all its cuts.
    for (size_t i = 0; i < kPrimitiveShapes; ++i)
        for (size_t c = 0; c < kMeshCuts; ++c) {
            const MeshData& mesh = BuiltinMesh(static_cast<PrimitiveType>(i), static_cast<MeshCut>(c));
            EXPECT_EQ(mesh.closed, IsClosed(mesh)) << "shape " << i << ", cut " << c;
            EXPECT_EQ(mesh.closed, BuiltinMesh(static_cast<PrimitiveType>(i)).closed) << "shape " << i << ", cut " << c;
        }
}

}  // namespace
}  // namespace mm::test
