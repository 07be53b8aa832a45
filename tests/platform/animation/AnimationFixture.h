#pragma once
// Shared fixture for the animation tests: an engine with the animation step on the simulated clock, the
// animation fixtures as content folder, and small behaviours and hooks that record what reached them.
#include <string>
#include <vector>

#include "../core/TestHelpers.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/animation/Register.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Content.h"
#include "platform/core/GameObject.h"

namespace mm::test {

/// A state hook that writes "label:Callback:State" to the trace.
class TraceHook : public StateMachineBehaviour {
public:
    std::string label = "hook";
    bool throwOnEnter = false;  ///< fails like a hook whose reference is missing
    void Awake() override { Trace().push_back(label + ":Awake"); }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        Note("Enter", info);
        if (throwOnEnter) throw MissingReference("reference is not set");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override { Note("Exit", info); }
    static void Describe(TypeInfo<TraceHook>& t) {
        t.Field("label", &TraceHook::label).Field("throwOnEnter", &TraceHook::throwOnEnter);
    }

private:
    void Note(const char* what, const AnimatorStateInfo& info) {
        Trace().push_back(label + ":" + what + ":" + std::string(info.name));
    }
};

/// Takes root motion itself and adds it up.
class MoveTaker : public Behaviour, public AnimatorMoveReceiver {
public:
    Vector3 total{};
    int calls = 0;
    void OnAnimatorMove() override {
        ++calls;
        total += GetComponent<Animator>()->deltaPosition();
    }
    static void Describe(TypeInfo<MoveTaker>&) {}
};

/// Sets the right hand goal during the IK pass.
class HandReacher : public Behaviour, public AnimatorIKReceiver {
public:
    Vector3 target{};
    float weight = 0;
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        Animator* a = GetComponent<Animator>();
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
        a->SetIKPosition(AvatarIKGoal::RightHand, target);
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
    }
    static void Describe(TypeInfo<HandReacher>&) {}
};

/// Receives the clip events.
class StepCounter : public Behaviour {
public:
    std::vector<float> steps;  ///< argument of every Step call
    void Step(float arg) { steps.push_back(arg); }
    static void Describe(TypeInfo<StepCounter>& t) { t.Op("Step", &StepCounter::Step); }
};

class AnimationFixture : public CoreFixture {
protected:
    AnimationFixture() {
        SetContentRoot(MM_TEST_FIXTURES "/animation");
        RegisterStateMachineBehaviour<TraceHook>("TraceHook");
        animation::RegisterTypes(Types());
        animation::AddSubsystems(engine);
        Types().Register<MoveTaker>("MoveTaker");
        Types().Register<HandReacher>("HandReacher");
        Types().Register<StepCounter>("StepCounter");
    }
    ~AnimationFixture() override { SetContentRoot("content"); }

    /// A robot: the object with an Animator running the robot controller, a "Body" child and a
    /// straight arm chain Arm (at 0,1,0) -> Forearm (+0.5 x) -> Hand (+0.5 x).
    Animator* MakeRobot(std::shared_ptr<AnimatorOverrideController> overrides = nullptr) {
        robot = engine.CreateObject("Robot");
        Child("Body", robot, {0, 0, 0});
        GameObject* arm = Child("Arm", robot, {0, 1, 0});
        GameObject* fore = Child("Forearm", arm, {0.5f, 0, 0});
        Child("Hand", fore, {0.5f, 0, 0});
        Animator* a = robot->AddComponent<Animator>();
        a->SetController(AnimatorController::LoadAsset("animation/Robot.controller.json"), std::move(overrides));
        return a;
    }
    GameObject* Child(const std::string& name, GameObject* parent, Vector3 local) {
        GameObject* go = engine.CreateObject(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(local);
        return go;
    }
    std::string State(const Animator* a, int layer = 0) const {
        return std::string(a->GetCurrentAnimatorStateInfo(layer).name);
    }

    GameObject* robot = nullptr;
};

}  // namespace mm::test
