// The tween component: values over time with delay, ease and loops, scaled or real time, restart, and
// content that sets it up by field.
#include <gtest/gtest.h>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/Register.h"
#include "platform/packages/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Register.h"

namespace mm::test {
namespace {

// Checks the tween component by stepping an engine in frames of 0.1 s and comparing scale,
// position or alpha with values worked out by hand. The fixture registers the UI and package types
// first, since the tweens and the images they fade are created through them. MakeTween adds the
// component inside a batch, so its fields are in place when it wakes. A case then lets time pass
// with Run and reads the result back from the object. The engine belongs to the fixture, so
// objects do not carry over from one case to the next.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        SetLogToStderr(false);
        ui::RegisterTypes(Types());
        packages::RegisterTypes(Types());
    }
    // A tween on a fresh object; it starts when added (autoPlay) with the fields set by `setup`.
    template <class Fn>
    TweenAnimation* MakeTween(Fn&& setup, GameObject* go = nullptr) {
        // A caller that passes an object gets the tween beside the components already on it; null
        // makes a new one.
        go = go ? go : engine.CreateObject("Logo");
        // The batch holds back the component's start until EndBatch. Without it an autoPlay tween
        // would start with its default fields, before setup has run.
        engine.BeginBatch();
        auto* t = go->AddComponent<TweenAnimation>();
        setup(*t);
        engine.EndBatch();
        return t;
    }
    // Runs frames of 0.1 s.
    void Run(double seconds) { engine.RunSeconds(seconds, 10); }
    Engine engine;
};

// The expected values follow from the curves' formulas: InQuad at a quarter is 0.25 * 0.25 =
// 0.0625, OutQuad is 1 - 0.75 * 0.75 = 0.4375, and InOutSine is (1 - cos(45 degrees)) / 2, about
// 0.146447.
TEST(TweenEase, CurvesStartAtZeroEndAtOneAndBendTheRightWay) {
    struct Case {
        TweenEase ease;
        float atQuarter;
        float atHalf;
    };
    const Case cases[] = {{TweenEase::Linear, 0.25f, 0.5f},        {TweenEase::InQuad, 0.0625f, 0.25f},
                          {TweenEase::OutQuad, 0.4375f, 0.75f},    {TweenEase::InOutQuad, 0.125f, 0.5f},
                          {TweenEase::InCubic, 0.015625f, 0.125f}, {TweenEase::OutCubic, 0.578125f, 0.875f},
                          {TweenEase::InOutCubic, 0.0625f, 0.5f},  {TweenEase::InOutSine, 0.146447f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1), 1);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    EXPECT_GT(EaseValue(TweenEase::OutBack, 0.7f), 1.0f);  // overshoots before settling
    EXPECT_FLOAT_EQ(EaseValue(TweenEase::OutBack, 1), 1);
    EXPECT_FLOAT_EQ(EaseValue(TweenEase::Linear, 2), 1);  // outside 0..1 clamps
}

// The tween spans 0.5 s of delay and 1 s of motion, so it ends at 1.5 s. At 1.0 s it is half-way
// and y is 4 * 0.5 = 2; the last look, at 2.0 s, shows that the end value holds.
TEST_F(TweenTest, ScaleRunsAfterItsDelayAndStopsAtTheEnd) {
    TweenAnimation* t = MakeTween([](TweenAnimation& t) {
        t.from = {0, 0, 0};
        t.to = {2, 4, 2};
        t.duration = 1;
        t.delay = 0.5f;
        t.ease = TweenEase::Linear;
    });
    EXPECT_EQ(t->transform()->localScale(), Vector3(0, 0, 0));  // the start value from the first frame
    Run(0.5);
    EXPECT_EQ(t->transform()->localScale(), Vector3(0, 0, 0));
    Run(0.5);
    EXPECT_NEAR(t->transform()->localScale().y, 2.0f, 1e-4f);
    Run(1);
    EXPECT_EQ(t->transform()->localScale(), Vector3(2, 4, 2));
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    // Position along x from 0 to 10 in 1 s, linear; sampled half-way through each run.
    struct Case {
        TweenLoop loop;
        int loops;
        std::vector<float> xs;  // at 0.5, 1.5, 2.5, 3.5 s
        bool playingAt4;
    };
    // A count of -1 loops without end, and None plays once whatever the count. Yoyo with 2 goes
    // out in the first second and back in the next, so it rests at 0 from 2 s on; Restart with 3
    // rests at 10 from 3 s on.
    const Case cases[] = {
        {TweenLoop::None, -1, {5, 10, 10, 10}, false},
        {TweenLoop::Restart, -1, {5, 5, 5, 5}, true},
        {TweenLoop::Yoyo, -1, {5, 5, 5, 5}, true},
        {TweenLoop::Yoyo, 2, {5, 5, 0, 0}, false},  // there and back: ends at the start
        {TweenLoop::Restart, 3, {5, 5, 5, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop) * 10 + c.loops);
        TweenAnimation* t = MakeTween([&](TweenAnimation& t) {
            t.property = TweenProperty::LocalPosition;
            t.from = {0, 0, 0};
            t.to = {10, 0, 0};
            t.ease = TweenEase::Linear;
            t.loopType = c.loop;
            t.loops = c.loops;
        });
        std::vector<float> xs;
        Run(0.5);
        xs.push_back(t->transform()->localPosition().x);
        for (int i = 0; i < 3; ++i) {
            Run(1);
            xs.push_back(t->transform()->localPosition().x);
        }
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3f) << "sample " << i;
        Run(0.5);
        EXPECT_EQ(t->isPlaying(), c.playingAt4);
        // Ends the endless loops here, so that they do not go on running beside the next case's
        // tween.
        engine.DestroyImmediate(t->gameObject());
    }
}

// Half-way samples read 5 in either direction, so they cannot tell Yoyo from Restart. At 1.2 s
// they differ: going back gives 10 - 2 = 8, while starting over would give 2.
TEST_F(TweenTest, YoyoRunsBackwardsOnOddRuns) {
    TweenAnimation* t = MakeTween([](TweenAnimation& t) {
        t.property = TweenProperty::LocalPosition;
        t.from = {0, 0, 0};
        t.to = {10, 0, 0};
        t.ease = TweenEase::Linear;
        t.loopType = TweenLoop::Yoyo;
    });
    Run(1.2);
    EXPECT_NEAR(t->transform()->localPosition().x, 8, 1e-3f);  // 0.2 s into the way back
}

TEST_F(TweenTest, UnscaledTweensRunThroughAFrozenGame) {
    auto setup = [](bool unscaled) {
        // The inner lambda copies the flag, because it runs in MakeTween after the outer call and
        // its parameter are gone.
        return [unscaled](TweenAnimation& t) {
            t.ease = TweenEase::Linear;
            t.unscaledTime = unscaled;
        };
    };
    TweenAnimation* scaled = MakeTween(setup(false));
    TweenAnimation* unscaled = MakeTween(setup(true));
    Time::SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(scaled->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_NEAR(unscaled->transform()->localScale().x, 0.5f, 1e-3f);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, RestartRewindsAndPlaysAgain) {
    TweenAnimation* t = MakeTween([](TweenAnimation& t) {
        t.ease = TweenEase::Linear;
        t.autoPlay = false;
    });
    // A scale that is neither the start nor the end value, so a write by the idle tween would
    // show.
    t->transform()->SetLocalScale({7, 7, 7});
    Run(0.5);
    EXPECT_EQ(t->transform()->localScale(), Vector3(7, 7, 7));  // not playing until asked
    t->Restart();
    // No frame has run since Restart, so it must write the start value itself.
    EXPECT_EQ(t->transform()->localScale(), Vector3(0, 0, 0));
    Run(2);
    EXPECT_EQ(t->transform()->localScale(), Vector3(1, 1, 1));
    t->Restart();  // again after it finished
    Run(0.5);
    EXPECT_NEAR(t->transform()->localScale().x, 0.5f, 1e-3f);
    t->Pause();
    Run(0.5);
    EXPECT_NEAR(t->transform()->localScale().x, 0.5f, 1e-3f);
    t->Complete();
    EXPECT_EQ(t->transform()->localScale(), Vector3(1, 1, 1));
    // Unlike Restart, Rewind goes back to the start value and leaves the tween stopped.
    t->Rewind();
    EXPECT_EQ(t->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, AlphaFadesACanvasGroupOrElseTheImage) {
    auto fade = [](TweenAnimation& t) {
        t.property = TweenProperty::Alpha;
        t.fromAlpha = 1;
        t.toAlpha = 0;
        t.ease = TweenEase::Linear;
    };
    GameObject* panel = engine.CreateObject("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* panelImage = panel->AddComponent<Image>();
    // The panel has both a group and an image, and only the group may change. Fading both would
    // dim the image twice.
    MakeTween(fade, panel);
    GameObject* star = engine.CreateObject("Star");
    auto* image = star->AddComponent<Image>();
    MakeTween(fade, star);
    Run(0.3);
    EXPECT_NEAR(group->alpha(), 0.7f, 1e-3f);
    EXPECT_FLOAT_EQ(panelImage->color.a, 1);  // the group fades it, its own colour stays
    EXPECT_NEAR(image->color.a, 0.7f, 1e-3f);
}

TEST_F(TweenTest, ContentSetsItUpByFieldAndBindingsCallRestart) {
    GameObject* go = engine.CreateObject("Logo");
    // The batch stays open while the fields are read, so that autoPlay is already false when the
    // component wakes.
    engine.BeginBatch();
    auto* t = go->AddComponent<TweenAnimation>();
    const TypeDesc* desc = Types().TypeOf(*t);
    ASSERT_NE(desc, nullptr);
    ReadContext ctx;
    ctx.file = "scenes/MainMenu.json";
    const Json fields = Json::parse(R"({ "property": "Scale", "from": [0.5, 0.5, 1], "to": [1, 1, 1], "duration": 0.8,
        "ease": "InOutQuad", "loopType": "Yoyo", "loops": -1, "unscaledTime": true, "autoPlay": false })");
    for (auto& [name, value] : fields.items()) {
        // Fields are looked up by their content names, so renaming one in the type's description
        // fails here.
        const FieldDesc* f = desc->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        f->read(t, value, ctx.Child(name));
    }
    engine.EndBatch();
    EXPECT_EQ(t->ease, TweenEase::InOutQuad);
    EXPECT_EQ(t->loopType, TweenLoop::Yoyo);
    EXPECT_FALSE(t->isPlaying());
    // The message finds Restart by its name alone, so the operation has to stay registered under
    // it.
    go->SendMessage("Restart");
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->transform()->localScale(), Vector3(0.5f, 0.5f, 1));

    // A wrong enumerator names the file and the field.
    try {
        desc->FindField("ease")->read(t, Json("Bouncy"), ctx.Child("ease"));
        // Reached only if the unknown enumerator was read without an exception.
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/MainMenu.json:/ease"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace mm::test
