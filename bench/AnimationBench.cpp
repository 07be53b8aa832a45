// Animation step benchmark: 100 state machines with 3 layers each (locomotion with root motion and an
// event, an upper-body layer, a partial-weight additive pose layer), evaluated as one frame's animation
// step. Target: under 0.2 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSubsystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace {

using namespace mm;

// Times only the animation subsystem's own step, called directly so that the rest of an engine
// frame stays out of the figure. World builds the engine, registers the animation types and gives
// each robot a bone chain and an Animator; all the animators share one controller from
// MakeController, which gets its clips from SwingClip and its transitions from OnFloat. The
// benchmark then steps that world once per iteration and flips the "Forward" parameter from time
// to time to drive the state changes.
constexpr int kAnimators = 100;
// Paths from the robot's object down to each bone; they must match the names and nesting World
// creates, or the curves name bones that are not there.
const char* const kBones[] = {"Hips", "Hips/Spine", "Hips/Spine/Arm", "Hips/Spine/Arm/Hand"};

/// A looping clip that turns each listed bone back and forth, optionally with root motion.
std::shared_ptr<AnimationClip> SwingClip(const std::string& name, float length, std::initializer_list<int> bones,
                                         bool root) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    for (int b : bones) {
        TransformCurve c;
        c.path = kBones[b];
        // Five evenly spaced keys alternate between 0 and 20 degrees: a 2 second clip has 0, 20,
        // 0, 20, 0 at 0, 0.5, 1, 1.5 and 2, so the rotation ends where it began and loops without
        // a jump.
        for (int k = 0; k <= 4; ++k)
            c.rotation.push_back(
                {length * static_cast<float>(k) / 4, Quaternion::Euler(static_cast<float>(k % 2) * 20.0f, 0, 0)});
        c.position.push_back({0, Vector3{0, 0.5f, 0}});
        c.position.push_back({length, Vector3{0, 0.6f, 0}});
        clip->curves.push_back(std::move(c));
    }
    if (root) {
        clip->rootVelocity.push_back({0, Vector3{0, 0, 1.5f}});
        clip->rootTurn.push_back({0, 10.0f});
    }
    return clip;
}

AnimatorStateTransition OnFloat(int destination, AnimatorConditionMode mode, float threshold) {
    AnimatorStateTransition t;
    t.destination = destination;
    // The leading 0 picks "Forward", which MakeController therefore has to add first.
    t.conditions.push_back({0, mode, threshold});
    t.duration = 0.2f;
    return t;
}

std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({"Forward", AnimatorControllerParameterType::Float});
    c->parameters.push_back({"Aim", AnimatorControllerParameterType::Bool});
    const char* layerNames[] = {"Base", "Upper", "Pose"};
    for (int l = 0; l < 3; ++l) {
        AnimatorControllerLayer layer;
        layer.name = layerNames[l];
        layer.weight = l == 2 ? 0.5f : 1.0f;
        AnimatorState idle, walk;
        idle.name = "Idle";
        walk.name = "Walk";
        // Layer l moves bones l and l + 1, so neighbouring layers share a bone; layer 2 already
        // reaches the last entry of kBones, and a fourth layer would read past its end.
        idle.clip = SwingClip("Idle" + std::to_string(l), 2.0f, {l, l + 1}, l == 0);
        walk.clip = SwingClip("Walk" + std::to_string(l), 1.0f, {l, l + 1}, l == 0);
        idle.transitions.push_back(OnFloat(1, AnimatorConditionMode::Greater, 0.5f));
        walk.transitions.push_back(OnFloat(0, AnimatorConditionMode::Less, 0.5f));
        // The order matters: the transitions' destinations 0 and 1 mean idle and walk.
        layer.states = {idle, walk};
        c->layers.push_back(std::move(layer));
    }
    return c;
}

struct World {
    Engine engine;
    AnimationSubsystem* animation = nullptr;
    std::vector<Animator*> animators;
    World() {
        SetLogToStderr(false);
        animation::RegisterTypes(Types());
        animation::AddSubsystems(engine);
        animation = engine.GetSubsystem<AnimationSubsystem>();
        auto controller = MakeController();
        for (int i = 0; i < kAnimators; ++i) {
            GameObject* go = engine.CreateObject("Robot");
            Transform* parent = go->transform();
            for (const char* bone : {"Hips", "Spine", "Arm", "Hand"}) {
                GameObject* b = engine.CreateObject(bone);
                b->transform()->SetParent(parent, false);
                parent = b->transform();
            }
            Animator* a = go->AddComponent<Animator>();
            a->applyRootMotion = true;
            a->SetController(controller);
            animators.push_back(a);
        }
        // Start-up work happens here, before timing begins.
        engine.RunFrames(2);
    }
};

void BM_Animate100x3Layers(benchmark::State& state) {
    World w;
    int frame = 0;
    for (auto _ : state) {
        // Every 30 frames half the robots start or stop walking, so transitions and blends keep happening.
        if (++frame % 30 == 0)
            for (int i = 0; i < kAnimators; i += 2) w.animators[i]->SetFloat("Forward", (frame / 30) % 2 ? 1.0f : 0.0f);
        w.animation->Animate(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animate100x3Layers)->Unit(benchmark::kMicrosecond);

}  // namespace
