// Particle systems, trails and lines: what the game relies on without drawing anything.
#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

// Steps an engine through frames and checks the state that effects hold: particle counts, play
// flags, trail points and line positions. The constructor adds the render subsystems first, so
// they are in place before a test creates its objects. RunFrames(n, 60) advances n frames of a
// sixtieth of a second, and the expected counts follow from that time, the emission rate and the
// lifetime. Tests that use Effect() get a system with known settings and then decide themselves
// when it plays.
class EffectsTest : public RenderFixture {
protected:
    EffectsTest() { render::AddSubsystems(engine); }
    // With the default argument the system comes back stopped and empty, so emission starts at the
    // test's own Play. With true it is not stopped here, and the settings below arrive after the
    // component was already added.
    ParticleSystem* Effect(bool playOnAwake = false) {
        GameObject* go = engine.CreateObject("Effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        if (!playOnAwake) ps->StopAndClear();  // added in code, it was enabled with the default
        ps->emissionRate = 30;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 2;
        return ps;
    }
};

TEST_F(EffectsTest, EmissionRateLifetimeAndStop) {
    ParticleSystem* ps = Effect();
    EXPECT_FALSE(ps->isPlaying());
    engine.RunFrames(30, 60);
    EXPECT_EQ(ps->particleCount(), 0) << "nothing until Play";
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFrames(10, 60);  // a sixth of a second: 5 particles at 30 per second
    EXPECT_EQ(ps->particleCount(), 5);
    engine.RunFrames(60, 60);  // steady state: a lifetime's worth, 0.5 s × 30
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    // Particles fly along the emitter's +Z at startSpeed, inside the cone.
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-4f);
        // A bound on z alone limits the direction: 2 × cos 26° is about 1.80, so a particle of
        // speed 2 must fly within 26 degrees of +Z.
        EXPECT_GT(p.velocity.z, 2 * std::cos(26 * Mathf::Deg2Rad));
    }
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0) << "live particles play out";
    // 40 frames are about 0.67 s, longer than the 0.5 s lifetime, so even a particle born just
    // before Stop has expired.
    engine.RunFrames(40, 60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, ScaledTimeDrivesParticlesAndTheRateCanChangeWhilePlaying) {
    ParticleSystem* ps = Effect();
    ps->Play();
    engine.clock().timeScale = 0;
    engine.RunFrames(60, 60);
    EXPECT_EQ(ps->particleCount(), 0) << "a paused game freezes effects";
    engine.clock().timeScale = 1;
    ps->emissionRate = 5;  // the game sets the bullet stream's rate to its fire rate
    // Outlasts the two-second run below, so nothing expires and the count shows emission alone: 2
    // s × 5 = 10.
    ps->startLifetime = 10;
    engine.RunFrames(120, 60);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(EffectsTest, BurstsCapsNonLoopingEndsAndChildrenFollow) {
    ParticleSystem* ps = Effect();
    ps->burstCount = 50;
    ps->maxParticles = 30;
    ps->looping = false;
    ps->duration = 0.2f;
    // Without a stream, the burst is the only source of particles, which makes the count of 30
    // exact.
    ps->emissionRate = 0;
    GameObject* child = engine.CreateObject("Child");
    child->transform()->SetParent(ps->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    // Stopped first, so that only the parent's Play can explain the child playing below.
    sub->StopAndClear();
    ps->Play();
    // No frame has run since Play, so the burst must be emitted within the call itself.
    EXPECT_EQ(ps->particleCount(), 30) << "the burst is capped";
    EXPECT_TRUE(sub->isPlaying()) << "Play starts child systems too";
    // One second covers the 0.2 s cycle and the 0.5 s lifetime of its particles.
    engine.RunFrames(60, 60);
    EXPECT_FALSE(ps->isPlaying()) << "a finished cycle with no particles left ends playing";
    sub->Play();
    ps->StopAndClear();
    EXPECT_FALSE(sub->isPlaying());
    EXPECT_EQ(sub->particleCount(), 0);
}

TEST_F(EffectsTest, AnEffectBuiltAheadPlaysItsCyclesWithoutGrowingItsList) {
    struct Case {
        const char* what;
        int burst;
        float rate;
        float lifetime;
        int max;
        bool looping;
    };
    const Case cases[] = {
        {"a hit's burst", 22, 0, 0.35f, 1000, false},
        {"a steady stream", 0, 30, 0.5f, 1000, true},
        {"a burst then a stream", 12, 40, 0.7f, 1000, true},
        {"a stream held at its cap", 40, 200, 2, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built switched off, as a pool keeps its spares, and given its settings before it wakes.
        GameObject* go = engine.CreateObject("Effect");
        // Must come before AddComponent: the system then wakes at SetActive(true), with the case's
        // burst, rate and cap already set.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->burstCount = c.burst;
        ps->emissionRate = c.rate;
        ps->startLifetime = c.lifetime;
        ps->maxParticles = c.max;
        ps->looping = c.looping;
        ps->duration = 1;
        go->SetActive(true);
        ASSERT_TRUE(ps->isPlaying());
        // Taken right after waking, so the list must already have its full room before the first
        // frame.
        const size_t room = ps->particles().capacity();
        const ParticleSystem::Particle* storage = ps->particles().data();
        int most = 0;
        // 180 frames are three seconds, or three cycles of the one-second duration for the looping
        // cases.
        for (int f = 0; f < 180; ++f) {
            engine.RunFrames(1, 60);
            most = std::max(most, ps->particleCount());
            EXPECT_EQ(ps->particles().capacity(), room) << "frame " << f;
        }
        // An unchanged address shows that the list was not reallocated, even to the same capacity.
        EXPECT_EQ(ps->particles().data(), storage);
        // Guards against a system that emits nothing, which would pass the capacity checks without
        // testing them.
        EXPECT_GT(most, 0);
        EXPECT_LE(most, c.max);
        // Played again from the start, it keeps the same list.
        ps->StopAndClear();
        ps->Play();
        engine.RunFrames(60, 60);
        EXPECT_EQ(ps->particles().data(), storage);
        Destroy(go);
        engine.RunFrames(1, 60);
    }
}

TEST_F(EffectsTest, PlayOnAwakeAndWorldSpaceParticlesStayWhereEmitted) {
    ParticleSystem* ps = Effect(true);
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->startSpeed = 0;
    ps->shapeAngle = 0;
    // Switching off and on again wakes the system with playOnAwake set, so it plays without a call
    // to Play.
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // A tenth of a second at 30 per second gives about 3 particles, all well inside their 0.5 s
    // lifetime.
    engine.RunFrames(6, 60);
    ASSERT_GT(ps->particleCount(), 0);
    ps->transform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(ps->WorldPosition(ps->particles().front()).x, 0, 1e-4f) << "world particles stay behind";
    // The same stored position is now read relative to the moved emitter: 0 + 10 = 10.
    ps->simulationSpace = ParticleSimulationSpace::Local;
    EXPECT_NEAR(ps->WorldPosition(ps->particles().front()).x, 10, 1e-4f);
    EXPECT_EQ(ps->CurrentColor(ps->particles().front()).a, 1);
}

TEST_F(EffectsTest, TrailsRecordMovementWhileEmittingAndForgetOldPoints) {
    GameObject* go = engine.CreateObject("Blade");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // Each step of 0.2 exceeds the minimum distance of 0.1, so each frame adds a point, the first
    // at x = 0. Ten frames take about 0.17 s, too short for a point to reach the 0.5 s limit.
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0.2f * static_cast<float>(i), 0, 0});
        engine.RunFrames(1, 60);
    }
    EXPECT_EQ(trail->points().size(), 10u);
    engine.RunFrames(3, 60);  // standing still adds nothing
    EXPECT_EQ(trail->points().size(), 10u);
    trail->SetEmitting(false);
    go->transform()->SetPosition({5, 0, 0});
    engine.RunFrames(1, 60);
    // The newest point is still the last one recorded while emitting, at 1.8, not the jump to 5.
    EXPECT_EQ(trail->points().back().position.x, 0.2f * 9);
    // Points keep ageing while emission is off; 40 frames are about 0.67 s, past the trail's 0.5
    // s.
    engine.RunFrames(40, 60);
    EXPECT_TRUE(trail->points().empty()) << "points older than the trail's time are gone";
}

TEST_F(EffectsTest, LinesKeepTheirPointsAndRefuseIndicesOutsideThem) {
    GameObject* go = engine.CreateObject("Shot");
    // An offset from the origin makes world and local readings of the points differ.
    go->transform()->SetPosition({1, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 1, 0});
    line->SetPosition(1, {0, 1, 5});
    LogCapture log;
    line->SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "point 2 is outside its 2 points"));
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 5));
    // Reading outside the points gives zero rather than the nearest point.
    EXPECT_EQ(line->GetPosition(7), Vector3::zero());
    EXPECT_EQ(line->WorldPositions()[0], Vector3(0, 1, 0));
    line->useWorldSpace = false;
    // The object's position is now added to the stored point: (0, 1, 0) + (1, 0, 0) = (1, 1, 0).
    EXPECT_EQ(line->WorldPositions()[0], Vector3(1, 1, 0));
}

}  // namespace
}  // namespace mm::test
