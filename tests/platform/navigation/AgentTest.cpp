// Agents on the crowd: reaching a destination around walls and carving obstacles, the stopped flag,
// stopping distance, scaled time, and the engine's scene-load build.
#include <cmath>

#include "NavFixture.h"

namespace mm::test {
namespace {

class AgentTest : public NavFixture {
protected:
    /// Runs frames until the agent is within `reach` of `target` (horizontally) or `seconds` pass; records
    /// the largest |z| and whether it ever stood inside the box |x| < wallX, |z| < wallZ.
    struct Walk {
        bool arrived = false;
        float maxAbsZ = 0;
        bool crossedWall = false;
        double seconds = 0;
    };
    Walk WalkTo(NavMeshAgent* a, Vector3 target, float seconds, float reach = 0.5f, float wallX = 0, float wallZ = 0) {
        Walk w;
        const double start = engine.clock().time;
        while (engine.clock().time - start < seconds) {
            engine.Frame(1.0 / 30);
            const Vector3 p = a->transform()->position();
            w.maxAbsZ = std::max(w.maxAbsZ, std::fabs(p.z));
            if (std::fabs(p.x) < wallX && std::fabs(p.z) < wallZ) w.crossedWall = true;
            if (Flat(p, target) < reach) {
                w.arrived = true;
                break;
            }
        }
        w.seconds = engine.clock().time - start;
        return w;
    }
};

TEST_F(AgentTest, ReachesDestinationAroundABlockingWall) {
    enum class Block { None, WallSource, Obstacle, DisabledObstacle };
    struct Case {
        const char* name;
        Block block;
        bool detour;  // must go round the end of the wall (|z| beyond 8)
    };
    const Case cases[] = {
        {"open ground: straight", Block::None, false},
        {"not-walkable wall", Block::WallSource, true},
        {"carving obstacle", Block::Obstacle, true},
        {"disabled obstacle blocks nothing", Block::DisabledObstacle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* go : engine.AllObjects()) engine.DestroyImmediate(go);
        Ground(40, 40);
        if (c.block == Block::WallSource) Wall({0, 0, 0}, {1, 0, 16});
        if (c.block == Block::Obstacle || c.block == Block::DisabledObstacle) {
            NavMeshObstacle* o = Obstacle({0, 0, 0}, {1, 3, 16});
            if (c.block == Block::DisabledObstacle) o->SetEnabled(false);
        }
        ASSERT_TRUE(nav->Build().built);
        NavMeshAgent* a = Agent({-6, 0, 0});
        const Vector3 target(6, 0, 0);
        engine.RunFrames(1);
        EXPECT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->SetDestination(target));
        const Walk w = WalkTo(a, target, 30, 0.5f, 0.5f, 8);
        EXPECT_TRUE(w.arrived) << "ended at x=" << a->transform()->position().x
                               << " z=" << a->transform()->position().z;
        if (c.detour) {
            EXPECT_FALSE(w.crossedWall);
            EXPECT_GT(w.maxAbsZ, 8.0f);
        } else {
            EXPECT_LT(w.maxAbsZ, 1.0f);
        }
    }
}

TEST_F(AgentTest, ObstacleSwitchedOnAndOffChangesTheWay) {
    Ground(40, 40);
    NavMeshObstacle* o = Obstacle({0, 0, 0}, {1, 3, 16});
    ASSERT_TRUE(nav->Build().built);
    // Carved: the middle of the obstacle is off the mesh.
    auto onTop = NavMesh::SamplePosition({0, 0, 0}, 0.4f);
    EXPECT_FALSE(onTop.has_value());
    o->SetEnabled(false);
    engine.RunFrames(1);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.4f).has_value());
    o->SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.4f).has_value());
    // Moving it re-cuts the hole where it now stands.
    o->transform()->SetPosition({10, 1.5f, 0});
    engine.RunFrames(1);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.4f).has_value());
    EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 0}, 0.4f).has_value());
    // Turned a quarter round about Y, the long side lies along X.
    o->transform()->SetPosition({0, 1.5f, 0});
    o->transform()->SetEulerAngles({0, 90, 0});
    engine.RunFrames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 0}, 0.4f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 6}, 0.4f).has_value());
    o->transform()->SetEulerAngles({0, 30, 0});  // +Z turned towards +X: (sin 30, 0, cos 30) * 6
    engine.RunFrames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 5.2f}, 0.4f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, 5.2f}, 0.4f).has_value());
    // Its own settings changed while it stands still re-cut it too: shorter, it frees the far end.
    o->transform()->SetEulerAngles({0, 0, 0});
    engine.RunFrames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 6}, 0.4f).has_value());
    o->size = {1, 3, 4};
    engine.RunFrames(1);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 6}, 0.4f).has_value());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.4f).has_value());
    // Destroyed: the ground is back.
    engine.DestroyImmediate(o->gameObject());
    engine.RunFrames(1);
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 0}, 0.4f).has_value());
}

TEST_F(AgentTest, StoppedAgentKeepsItsPathAndStandsThenGoesOn) {
    Ground(40, 40);
    Wall({0, 0, 0}, {1, 0, 16});
    ASSERT_TRUE(nav->Build().built);
    NavMeshAgent* a = Agent({-6, 0, 0});
    const Vector3 target(6, 0, 0);
    ASSERT_TRUE(a->SetDestination(target));
    engine.RunSeconds(1.0, 30);
    const Vector3 before = a->transform()->position();
    EXPECT_GT(Vector3::Distance(before, Vector3(-6, 0, 0)), 1.0f);  // it was walking
    const float remaining = a->remainingDistance();

    a->isStopped = true;
    engine.RunFrames(1, 30);
    const Vector3 held = a->transform()->position();
    EXPECT_LT(Vector3::Distance(held, before), 0.2f);  // stands at once, no coasting
    engine.RunFrames(1, 30);
    const uint64_t standing = a->transform()->version();
    engine.RunSeconds(2.0, 30);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), held), 1e-3f);
    // Standing is not moving: nothing that watches the object (its body, its colliders) hears of a move.
    EXPECT_EQ(a->transform()->version(), standing);
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(Flat(a->destination(), target), 0.1f);
    EXPECT_NEAR(a->remainingDistance(), remaining, 0.5f);
    EXPECT_LT(a->velocity().magnitude(), 1e-3f);

    a->isStopped = false;
    const Walk w = WalkTo(a, target, 30, 0.5f, 0.5f, 8);
    EXPECT_TRUE(w.arrived);
    EXPECT_FALSE(w.crossedWall);
}

TEST_F(AgentTest, ADestinationGivenWhileStoppedIsTheOneWalkedOnResume) {
    Ground(40, 40);
    // A zigzag between walls: the way has more turns than the crowd looks ahead.
    for (int i = 0; i < 4; ++i) Wall({-9.0f + 6.0f * float(i), 0, i % 2 ? 4.0f : -4.0f}, {1, 0, 32});
    ASSERT_TRUE(nav->Build().built);
    NavMeshAgent* a = Agent({-14, 0, -6});
    ASSERT_TRUE(a->SetDestination({14, 0, -6}));
    engine.RunFrames(2, 30);
    const float whole = a->remainingDistance();
    EXPECT_GT(whole, 28 + 4 * 8.0f);  // up and down round every wall
    a->isStopped = true;
    engine.RunSeconds(1.0, 30);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), whole, 0.6f);
    // Changed while it stands: it plans the new way but does not take it yet.
    const Vector3 fresh(-14, 0, 6);
    ASSERT_TRUE(a->SetDestination(fresh));
    engine.RunSeconds(1.0, 30);
    EXPECT_LT(Flat(a->transform()->position(), {-14, 0, -6}), 0.2f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 12, 0.6f);
    a->isStopped = false;
    EXPECT_TRUE(WalkTo(a, fresh, 6).arrived);
}

TEST_F(AgentTest, AWalkerGoesRoundAnAgentThatStandsAndBothKeepApart) {
    // The standing agent works out no steering of its own, but still takes part in the crowd: the
    // walker steers round it, and neither ends up inside the other.
    Ground(40, 40);
    ASSERT_TRUE(nav->Build().built);
    NavMeshAgent* standing = Agent({0, 0, 0});
    NavMeshAgent* walker = Agent({-6, 0, 0.05f});
    const Vector3 target(6, 0, 0);
    ASSERT_TRUE(standing->SetDestination({0, 0, 10}));
    standing->isStopped = true;
    engine.RunFrames(1, 30);
    const Vector3 post = standing->transform()->position();
    ASSERT_TRUE(walker->SetDestination(target));
    float closest = 1e9f;
    const double start = engine.clock().time;
    while (engine.clock().time - start < 10 && Flat(walker->transform()->position(), target) > 0.5f) {
        engine.Frame(1.0 / 30);
        closest = std::min(closest, Flat(walker->transform()->position(), standing->transform()->position()));
    }
    EXPECT_LT(Flat(walker->transform()->position(), target), 0.5f) << "the walker arrives";
    EXPECT_GT(closest, standing->radius + walker->radius - 0.2f) << "it went round, not through";
    EXPECT_LT(Flat(standing->transform()->position(), post), 1.0f) << "the standing one stays about where it was";
    EXPECT_LT(standing->velocity().magnitude(), 1e-3f);

    // Let go, the standing agent walks its path as if it had never stopped.
    standing->isStopped = false;
    const Walk w = WalkTo(standing, {0, 0, 10}, 10);
    EXPECT_TRUE(w.arrived);
}

TEST_F(AgentTest, StoppingDistanceAndRemainingDistance) {
    Ground(40, 40);
    ASSERT_TRUE(nav->Build().built);
    NavMeshAgent* a = Agent({-10, 0, 0});
    a->stoppingDistance = 3;
    engine.RunFrames(1);
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    engine.RunFrames(2);
    EXPECT_NEAR(a->remainingDistance(), 20, 0.6f);
    engine.RunSeconds(12, 30);
    const float x = a->transform()->position().x;
    EXPECT_GT(x, 6.5f);
    EXPECT_LT(x, 7.3f);
    EXPECT_LT(a->velocity().magnitude(), 1e-3f);
}

TEST_F(AgentTest, AgentsStandWhileTimeIsFrozenAndTurnToTheirHeading) {
    Ground(40, 40);
    ASSERT_TRUE(nav->Build().built);
    NavMeshAgent* a = Agent({0, 0, -10});
    ASSERT_TRUE(a->SetDestination({0, 0, 10}));
    engine.RunSeconds(1, 30);
    engine.clock().timeScale = 0;
    const Vector3 p = a->transform()->position();
    engine.RunSeconds(1, 30);
    EXPECT_EQ(a->transform()->position(), p);
    engine.clock().timeScale = 1;
    engine.RunSeconds(1, 30);
    EXPECT_GT(a->transform()->position().z, p.z + 1);
    EXPECT_LT(Vector3::Angle(a->transform()->forward(), Vector3::forward()), 5.0f);  // heading +Z
}

TEST_F(AgentTest, DestinationOffTheMeshIsRefusedAndTheOldOneKept) {
    Ground(20, 20);
    ASSERT_TRUE(nav->Build().built);
    NavMeshAgent* a = Agent({0, 0, 0});
    engine.RunFrames(1);
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    EXPECT_FALSE(a->SetDestination({200, 0, 200}));
    EXPECT_LT(Flat(a->destination(), {5, 0, 0}), 0.1f);
}

TEST_F(AgentTest, SceneLoadBuildsTheMeshAndAgentsRejoin) {
    engine.SetBuildList({{"Level", ""}});
    engine.sceneBuilder = [this](Scene&) {
        Ground(20, 20);
        Agent({1, 0, 1});
    };
    ASSERT_TRUE(engine.LoadSceneNow("Level"));
    EXPECT_TRUE(NavMesh::Exists());
    engine.RunFrames(1);
    auto* a = engine.FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isOnNavMesh());
    // A level that changes its static geometry builds again; the agent rejoins the new mesh.
    Wall({5, 0, 0}, {2, 0, 2});
    EXPECT_TRUE(NavMesh::Build().built);
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 0}, 0.5f).has_value());
    engine.RunFrames(1);
    EXPECT_TRUE(a->isOnNavMesh());
}

}  // namespace
}  // namespace mm::test
