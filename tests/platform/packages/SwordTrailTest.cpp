// The sword trail's emission switch and the trail renderer it drives.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/packages/Register.h"
#include "platform/packages/SwordTrail.h"
#include "platform/render/Register.h"
#include "platform/render/TrailRenderer.h"

namespace mm::test {
namespace {

class SwordTrailTest : public ::testing::Test {
protected:
    SwordTrailTest() {
        SetLogToStderr(false);
        render::RegisterTypes(Types());
        packages::RegisterTypes(Types());
        render::AddSubsystems(engine);
        blade = engine.CreateObject("Blade");
        ribbon = blade->AddComponent<TrailRenderer>();
        ribbon->minVertexDistance = 0.01f;
    }
    ~SwordTrailTest() override { SetLogToStderr(true); }
    /// Swings the blade a little each frame.
    void Swing(int frames) {
        for (int i = 0; i < frames; ++i) {
            blade->transform()->Translate({0.1f, 0, 0}, Space::World);
            engine.RunFrames(1, 50);
        }
    }
    Engine engine;
    GameObject* blade = nullptr;
    TrailRenderer* ribbon = nullptr;
};

TEST_F(SwordTrailTest, TheSwitchDrivesTheTrailsEmission) {
    struct Step {
        const char* name;
        void (*flip)(SwordTrail&);
        bool emitting;
    };
    const Step steps[] = {
        {"off at start", [](SwordTrail&) {}, false},
        {"SetEmission(true)", [](SwordTrail& s) { s.SetEmission(true); }, true},
        {"SetEmission(false)", [](SwordTrail& s) { s.SetEmission(false); }, false},
        {"field on", [](SwordTrail& s) { s.emit = true; }, true},
        {"field off", [](SwordTrail& s) { s.emit = false; }, false},
        {"named operation",
         [](SwordTrail& s) { Types().TypeOf(s)->Call(static_cast<Component*>(&s), "SetEmission", Arg{true}); }, true},
        {"StopTrail", [](SwordTrail& s) { s.StopTrail(); }, false},
    };
    auto* trail = blade->AddComponent<SwordTrail>();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.flip(*trail);
        Swing(3);
        EXPECT_EQ(ribbon->emitting, s.emitting);
        EXPECT_EQ(trail->isEmitting(), s.emitting);
        if (s.emitting) {
            EXPECT_GE(ribbon->points().size(), 2u);  // a fresh ribbon since the switch went on
        }
    }
}

TEST_F(SwordTrailTest, ReferencedTrailNewSwingsAndDirectWritesAreKept) {
    GameObject* holder = engine.CreateObject("Holder");
    auto* trail = holder->AddComponent<SwordTrail>();
    trail->trail = ribbon;
    Swing(1);
    EXPECT_FALSE(ribbon->emitting);  // the switch starts off
    trail->SetEmission(true);
    Swing(5);
    ASSERT_GE(ribbon->points().size(), 3u);
    trail->SetEmission(false);
    Swing(1);
    // The next swing starts a fresh ribbon instead of joining the last one.
    trail->SetEmission(true);
    EXPECT_TRUE(ribbon->points().empty());
    // Code that sets the trail's own flag is not overridden while the switch stays as it is.
    ribbon->emitting = false;
    Swing(2);
    EXPECT_FALSE(ribbon->emitting);
    // A switch with no trail to drive does nothing harmful.
    auto* lone = engine.CreateObject("Lone")->AddComponent<SwordTrail>();
    lone->SetEmission(true);
    Swing(1);
    EXPECT_TRUE(lone->isEmitting());
}

}  // namespace
}  // namespace mm::test
