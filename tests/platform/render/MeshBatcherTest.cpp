// Static batching and instancing: which parts are merged, grouped or drawn one by one, and how the merged
// geometry follows static renderers that move, switch off, change material or are destroyed.
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

class MeshBatcherTest : public RenderFixture {
protected:
    MeshRenderer* Shape(const std::string& name, Vector3 at, std::shared_ptr<Material> m, bool isStatic,
                        PrimitiveType shape = PrimitiveType::Cube) {
        auto* r = Make<MeshRenderer>(name, at);
        r->mesh = shape;
        r->isStatic = isStatic;
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    void Gather(bool batching = true) { batcher.Gather(engine, batching); }
    size_t StaticVertices() const {
        size_t n = 0;
        for (const auto& b : batcher.staticBatches()) n += b.vertices.size();
        return n;
    }
    // The x of the first vertex of the only static batch: where the merged cube is.
    float FirstStaticX() const { return batcher.staticBatches().at(0).vertices.at(0).position.x; }

    render::MeshBatcher batcher;
    std::shared_ptr<Material> red = Material::Make("Red", Color(1, 0, 0, 1));
    std::shared_ptr<Material> blue = Material::Make("Blue", Color(0, 0, 1, 1));
};

TEST_F(MeshBatcherTest, StaticPartsMergePerSurfaceAndRepeatedShapesShareOneGroup) {
    for (int i = 0; i < 5; ++i) Shape("Wall", {i * 2.0f, 0, 0}, red, true);
    Shape("Roof", {0, 5, 0}, blue, true);
    for (int i = 0; i < 4; ++i) Shape("Crate", {0, 0, i * 2.0f}, red, false);
    for (int i = 0; i < 3; ++i) Shape("Ball", {0, 0, i * 2.0f}, red, false, PrimitiveType::Sphere);
    // Materials that are copies with the same look draw together; a half-transparent one draws alone.
    Shape("Copy", {9, 0, 0}, red->Clone(), false);
    Shape("Glass", {0, 9, 0}, Material::Make("Glass", Color(1, 1, 1, 0.5f)), false);
    Gather();
    ASSERT_EQ(batcher.staticBatches().size(), 2u) << "one per material";
    EXPECT_EQ(batcher.staticBatches()[0].indices.size(), 5 * BuiltinMesh(PrimitiveType::Cube).indices.size());
    EXPECT_EQ(batcher.staticMembers(), 6u);
    ASSERT_EQ(batcher.opaqueGroups().size(), 2u) << "red cubes, red spheres";
    EXPECT_EQ(batcher.opaqueGroups()[0].count, 5u);
    EXPECT_EQ(batcher.opaqueGroups()[1].count, 3u);
    ASSERT_EQ(batcher.orderedGroups().size(), 1u);
    EXPECT_TRUE(batcher.orderedGroups()[0].key.transparent);
    // A group's instances carry their own matrices: the third ball stands 4 m along z.
    const auto& balls = batcher.opaqueGroups()[1];
    EXPECT_FLOAT_EQ(batcher.instances()[balls.first + 2].model[14], 4.0f);

    // Without batching every part is a draw of its own, in hierarchy order.
    Gather(false);
    EXPECT_TRUE(batcher.opaqueGroups().empty());
    EXPECT_EQ(batcher.orderedGroups().size(), 15u);
}

TEST_F(MeshBatcherTest, OnlyClosedShapesThatKeepFacingOutAreDrawnOneSided) {
    // Moving parts: whether their group needs both faces drawn.
    struct Case {
        const char* name;
        PrimitiveType shape;
        Vector3 scale;
        std::shared_ptr<Material> material;
        bool twoSided;
    };
    const Case cases[] = {
        {"cube", PrimitiveType::Cube, {1, 2, 3}, red, false},
        {"sphere", PrimitiveType::Sphere, {1, 1, 1}, red, false},
        {"mirrored cylinder", PrimitiveType::Cylinder, {1, -1, 1}, red, true},
        {"capsule squashed flat", PrimitiveType::Capsule, {1, 0, 1}, red, true},
        {"plane", PrimitiveType::Plane, {1, 1, 1}, red, true},
        {"quad", PrimitiveType::Quad, {1, 1, 1}, red, true},
        {"see-through cube", PrimitiveType::Cube, {1, 1, 1}, Material::Make("Glass", Color(1, 1, 1, 0.5f)), true},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Shape(c.name, {}, c.material, false, c.shape);
        r->transform()->SetLocalScale(c.scale);
        Gather();
        const auto& groups = batcher.opaqueGroups().empty() ? batcher.orderedGroups() : batcher.opaqueGroups();
        ASSERT_EQ(groups.size(), 1u) << c.name;
        EXPECT_EQ(groups[0].twoSided, c.twoSided) << c.name;
        if (!batcher.opaqueShapes().empty()) {
            EXPECT_EQ(batcher.opaqueShapes()[0].twoSided, c.twoSided) << c.name;
        }
        engine.DestroyImmediate(r->gameObject());
    }
    // One mirrored instance among plain ones: the whole group keeps both faces.
    Shape("Crate", {0, 0, 0}, red, false);
    Shape("Crate", {2, 0, 0}, red, false)->transform()->SetLocalScale({-1, 1, 1});
    Gather();
    ASSERT_EQ(batcher.opaqueGroups().size(), 1u);
    EXPECT_TRUE(batcher.opaqueGroups()[0].twoSided);
}

TEST_F(MeshBatcherTest, StaticTrianglesAllFaceOutSoOnlyBackFacesNeedLeavingOut) {
    // A mirrored static cube is turned round, so the merged cube still shuts its space in facing out; an
    // open plane comes twice, once each way; so do the casters.
    Shape("Mirrored", {0, 0, 0}, red, true)->transform()->SetLocalScale({-1, 2, 1});
    Gather();
    ASSERT_EQ(batcher.staticBatches().size(), 1u);
    MeshData merged;
    merged.vertices = batcher.staticBatches()[0].vertices;
    merged.indices = batcher.staticBatches()[0].indices;
    EXPECT_TRUE(IsClosed(merged));
    MeshData casters;
    casters.vertices = batcher.staticCasters().vertices;
    casters.indices = batcher.staticCasters().indices;
    EXPECT_TRUE(IsClosed(casters));

    Shape("Floor", {0, -3, 0}, blue, true, PrimitiveType::Plane);
    Gather();
    ASSERT_EQ(batcher.staticBatches().size(), 2u);
    const auto& floor = batcher.staticBatches()[1];
    const auto& plane = BuiltinMesh(PrimitiveType::Plane).indices;
    ASSERT_EQ(floor.indices.size(), plane.size() * 2);
    for (size_t t = 0; t < plane.size(); t += 3) {
        EXPECT_EQ((std::vector<uint32_t>(floor.indices.begin() + t * 2, floor.indices.begin() + t * 2 + 6)),
                  (std::vector<uint32_t>{plane[t], plane[t + 1], plane[t + 2], plane[t], plane[t + 2], plane[t + 1]}));
    }
    EXPECT_EQ(batcher.staticCasters().indices.size(),
              CoarseMesh(PrimitiveType::Cube).indices.size() + CoarseMesh(PrimitiveType::Plane).indices.size() * 2);
}

TEST_F(MeshBatcherTest, MergedGeometryFollowsStaticRenderersThatChange) {
    MeshRenderer* wall = Shape("Wall", {1, 0, 0}, red, true);
    Shape("Other", {-5, 0, 0}, red, true);
    Gather();
    const size_t cube = BuiltinMesh(PrimitiveType::Cube).vertices.size();
    ASSERT_EQ(StaticVertices(), 2 * cube);
    const uint64_t built = batcher.staticVersion();
    Gather();
    EXPECT_EQ(batcher.staticVersion(), built) << "nothing changed: nothing rebuilt";

    // Moved: out of the merged geometry at once, drawn on its own while it may still be moving...
    wall->transform()->SetPosition({3, 0, 0});
    Gather();
    EXPECT_EQ(StaticVertices(), cube);
    ASSERT_EQ(batcher.opaqueGroups().size(), 1u);
    EXPECT_FLOAT_EQ(batcher.instances()[batcher.opaqueGroups()[0].first].model[12], 3.0f);
    // ...and merged again, at its new place, once it has stood still long enough.
    for (int i = 0; i < render::MeshBatcher::kSettleFrames; ++i) Gather();
    EXPECT_EQ(StaticVertices(), 2 * cube);
    EXPECT_TRUE(batcher.opaqueGroups().empty());
    float largestX = -100;
    for (const MeshVertex& v : batcher.staticBatches()[0].vertices) largestX = std::max(largestX, v.position.x);
    EXPECT_FLOAT_EQ(largestX, 3.5f);

    // A new material of the same look changes nothing; another look splits the batch.
    wall->SetSharedMaterial(red->Clone());
    Gather();
    EXPECT_EQ(batcher.staticBatches().size(), 1u);
    wall->SetSharedMaterial(blue);
    Gather();
    EXPECT_EQ(batcher.staticBatches().size(), 2u);
    // A colour changed in place is seen too; made see-through, the wall leaves the merged geometry.
    wall->sharedMaterial()->color = Color(0, 1, 0, 1);
    Gather();
    ASSERT_EQ(batcher.staticBatches().size(), 2u);
    EXPECT_EQ(batcher.staticBatches()[1].key.color.g, 1.0f);
    wall->material()->color.a = 0.5f;
    Gather();
    EXPECT_EQ(batcher.staticBatches().size(), 1u);
    EXPECT_EQ(batcher.orderedGroups().size(), 1u);
    wall->material()->color.a = 1;

    // Switched off, its object deactivated, or destroyed: gone from the merged geometry.
    for (int i = 0; i <= render::MeshBatcher::kSettleFrames; ++i) Gather();
    ASSERT_EQ(StaticVertices(), 2 * cube);
    wall->SetEnabled(false);
    Gather();
    EXPECT_EQ(StaticVertices(), cube);
    wall->SetEnabled(true);
    Gather();
    EXPECT_EQ(StaticVertices(), 2 * cube) << "back at once: it did not move";
    wall->gameObject()->SetActive(false);
    Gather();
    EXPECT_EQ(StaticVertices(), cube);
    wall->gameObject()->SetActive(true);
    Gather();
    ASSERT_EQ(StaticVertices(), 2 * cube);
    engine.DestroyImmediate(wall->gameObject());
    Gather();
    EXPECT_EQ(StaticVertices(), cube);
    EXPECT_FLOAT_EQ(FirstStaticX(), -5.5f) << "the one left is the other cube";
}

TEST_F(MeshBatcherTest, AStaticChildMovedWithItsParentLeavesTheBatch) {
    GameObject* parent = engine.CreateObject("Building");
    MeshRenderer* roof = Shape("Roof", {0, 4, 0}, red, true);
    roof->transform()->SetParent(parent->transform());
    Gather();
    ASSERT_EQ(batcher.staticMembers(), 1u);
    parent->transform()->SetPosition({10, 0, 0});
    Gather();
    EXPECT_EQ(batcher.staticMembers(), 0u);
    ASSERT_EQ(batcher.opaqueGroups().size(), 1u);
    EXPECT_FLOAT_EQ(batcher.instances()[0].model[12], 10.0f);
}

}  // namespace
}  // namespace mm::test
