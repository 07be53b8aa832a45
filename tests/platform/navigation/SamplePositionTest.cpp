// Nearest point on the mesh: a true sphere around the query point, area masks, and no mesh at all.
#include "NavFixture.h"

namespace mm::test {
namespace {

class SamplePositionTest : public NavFixture {};

TEST_F(SamplePositionTest, NothingWithoutAMesh) {
    EXPECT_FALSE(NavMesh::Exists());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100).has_value());
    EXPECT_FALSE(nav->Build().built);  // no source: nothing to build
}

TEST_F(SamplePositionTest, NearestPointWithinTheSphereOnly) {
    Ground(20, 20);
    ASSERT_TRUE(nav->Build().built);
    // The mesh ends about one agent radius inside the ground's edge at x = 10.
    const auto edge = NavMesh::SamplePosition({20, 0, 0}, 11);
    ASSERT_TRUE(edge.has_value());
    const float edgeX = edge->position.x;
    EXPECT_GT(edgeX, 9.0f);
    EXPECT_LT(edgeX, 10.0f);

    struct Case {
        const char* name;
        Vector3 point;
        float radius;
        bool found;
    };
    const Case cases[] = {
        {"straight above, in reach", {2, 1, 3}, 2, true},
        {"straight above, out of reach", {2, 3, 3}, 2, false},
        {"beside the edge, in reach", {edgeX + 1, 0, 0}, 1.5f, true},
        // The cube of half size 3.5 around the point holds mesh, the sphere does not (about 4.2 m away).
        {"diagonal beyond the edge: in the box but outside the sphere", {edgeX + 3, 3, 0}, 3.5f, false},
        {"diagonal beyond the edge, larger radius", {edgeX + 3, 3, 0}, 5, true},
        {"far outside", {100, 0, 100}, 20, false},
        {"negative radius", {0, 0, 0}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = NavMesh::SamplePosition(c.point, c.radius);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_LE(hit->distance, c.radius);
        EXPECT_NEAR(hit->distance, Vector3::Distance(hit->position, c.point), 1e-4f);
        EXPECT_NEAR(hit->position.y, 0, 0.45f);
        EXPECT_EQ(hit->area, NavMesh::Walkable);
    }
    // Straight above: the point below, not some other point in reach.
    const auto above = NavMesh::SamplePosition({2, 1, 3}, 2);
    ASSERT_TRUE(above.has_value());
    EXPECT_LT(Flat(above->position, {2, 0, 3}), 0.05f);
}

TEST_F(SamplePositionTest, AreaMaskPicksAreaTypes) {
    constexpr int kRoad = 3;
    Ground(30, 30);
    Box("Road", {0, 0.05f, 8}, {30, 0.1f, 4}, kRoad);  // a strip along z = 8
    ASSERT_TRUE(nav->Build().built);
    const Vector3 nearGround(0, 0.5f, 2);
    const auto any = NavMesh::SamplePosition(nearGround, 10);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->area, NavMesh::Walkable);
    EXPECT_LT(any->distance, 1);

    const auto road = NavMesh::SamplePosition(nearGround, 10, 1 << kRoad);
    ASSERT_TRUE(road.has_value());
    EXPECT_EQ(road->area, kRoad);
    EXPECT_GT(road->position.z, 5.5f);
    EXPECT_LT(road->position.z, 6.6f);  // the road's near side

    EXPECT_FALSE(NavMesh::SamplePosition(nearGround, 10, 1 << 7).has_value());  // no such area
}

TEST_F(SamplePositionTest, NotWalkableGeometryHasNoMeshOnOrUnderIt) {
    Ground(30, 30);
    Box("Building", {0, 5, 0}, {8, 10, 8}, NavMesh::NotWalkable);
    ASSERT_TRUE(nav->Build().built);
    // Neither the roof nor the floor inside the building: the nearest point is outside its walls.
    for (const Vector3 p : {Vector3(0, 10.5f, 0), Vector3(0, 0.2f, 0)}) {
        const auto hit = NavMesh::SamplePosition(p, 30);
        ASSERT_TRUE(hit.has_value());
        EXPECT_GT(std::max(std::fabs(hit->position.x), std::fabs(hit->position.z)), 4.1f);  // walls at 4
        EXPECT_NEAR(hit->position.y, 0, 0.45f);
    }
}

TEST_F(SamplePositionTest, BadSourceIsLeftOutWithAnError) {
    Ground(10, 10);
    NavMeshSource* mesh = Box("Ramp", {0, 0, 20}, {1, 1, 1});
    mesh->shape = NavMeshSourceShape::Mesh;
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->triangles = {0, 1, 7};
    NavMeshSource* badArea = Box("Odd", {0, 0, -20}, {4, 1, 4}, 40);
    (void)badArea;
    const NavMeshBuildReport report = nav->Build();
    EXPECT_TRUE(report.built);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMeshSource on 'Ramp': triangles[2] = 7"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMeshSource on 'Odd': area 40"));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -20}, 3).has_value());
}

TEST_F(SamplePositionTest, TriangleMeshSourceIsWalkableEitherWinding) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped winding" : "clockwise from above");
        if (GameObject* old = engine.Find("Floor")) engine.DestroyImmediate(old);
        NavMeshSource* floor = Box("Floor", {0, 0, 0}, {1, 1, 1});
        floor->shape = NavMeshSourceShape::Mesh;
        floor->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
        floor->triangles = flip ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(nav->Build().built);
        const auto hit = NavMesh::SamplePosition({3, 1, -4}, 1.5f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_LT(Flat(hit->position, {3, 0, -4}), 0.05f);
    }
}

}  // namespace
}  // namespace mm::test
