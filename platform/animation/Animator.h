#pragma once
// Animator: the animation state machine component. It runs an AnimatorController (optionally through a
// clip-override table): parameters, one current state per layer with its normalised time, transitions,
// state hooks, clip events, the pose of child transforms, root motion and hand goals. The animation step
// of the frame evaluates every enabled animator in scaled time (time scale 0 freezes them):
//   states advance and transitions fire (hooks and clip events run) -> the pose is written -> root motion
//   goes to OnAnimatorMove receivers (or is applied) -> OnAnimatorIK(layer) for IK layers -> limbs posed.
// On a transition the source state's exit hooks run, then the destination's enter hooks; the destination
// is the current state from then on while the pose blends over the transition's duration.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

class AnimationClip;
class AnimatorOverrideController;
class StateMachineBehaviour;
class Transform;

/// What a layer's current state is and how far it has played.
struct AnimatorStateInfo {
    std::string_view name;     ///< state name (empty when there is no state)
    float normalizedTime = 0;  ///< time in the state / clip length: the integer part counts loops
    float length = 0;          ///< seconds of the state's clip (1 for a state without clip)
    float speed = 1;           ///< the state's own speed
    bool loop = false;         ///< the clip loops
    int layer = -1;            ///< layer index

    /// True when the state has that name.
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

/// A behaviour that takes the frame's root motion itself (instead of the animator applying it).
class AnimatorMoveReceiver {
public:
    virtual ~AnimatorMoveReceiver() = default;
    /// Called once per animated frame, after the pose; read Animator::deltaPosition()/deltaRotation().
    virtual void OnAnimatorMove() = 0;
};

/// A behaviour that sets the hand and foot goals during the IK pass of a layer.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    /// Called for every layer with an IK pass; set goals with Animator::SetIKPosition and friends.
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

/// The animation state machine of one object.
class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    // ---- design-time fields ----
    std::shared_ptr<AnimatorController> controller;                  ///< the state machine to run
    std::shared_ptr<AnimatorOverrideController> overrideController;  ///< optional clip-override table
    bool applyRootMotion = false;  ///< move the object by its root motion when no receiver takes it
    float speed = 1;               ///< playback speed of the whole state machine

    /// Replaces the controller (and the override table); the state machine starts again in its default states.
    void SetController(std::shared_ptr<AnimatorController> c,
                       std::shared_ptr<AnimatorOverrideController> overrides = nullptr);
    /// Plays the controller through a clip-override table (its own controller when it names one).
    void SetOverrideController(std::shared_ptr<AnimatorOverrideController> overrides);
    /// The controller in use, or null.
    const AnimatorController* runtimeController() const;

    // ---- parameters (an unknown name or a mismatched type logs a warning once and is ignored) ----
    void SetFloat(std::string_view name, float value);
    /// Moves the float towards `value` with critically damped smoothing over about `dampTime` seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // ---- states ----
    /// Number of layers (0 without controller).
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// The current state of a layer (empty info for a bad layer).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    /// True while a layer blends from its previous state.
    bool IsInTransition(int layerIndex) const;
    /// Goes to a state at once (exit and enter hooks run); false when the layer has no such state.
    bool Play(std::string_view stateName, int layerIndex = 0, float normalizedTime = 0);
    /// Layer weights (the base layer always counts fully).
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    // ---- root motion of the last evaluated frame ----
    /// World-space displacement the animation produced this frame.
    Vector3 deltaPosition() const { return deltaPosition_; }
    /// Turn the animation produced this frame.
    Quaternion deltaRotation() const { return deltaRotation_; }
    /// World velocity of the root this frame (deltaPosition / frame time).
    Vector3 velocity() const { return velocity_; }

    // ---- goals, set during OnAnimatorIK (reset at the start of every frame's IK pass) ----
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    /// One step of the state machine over dt scaled seconds (the animation step calls it each frame).
    void Evaluate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeInfo<Animator>& t);

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // of the damped float
    };
    struct Binding {
        std::string path;
        ObjectId target{};  // the child transform (empty when the path names none)
        bool animatesPosition = false;
        bool animatesRotation = false;
        Vector3 restPosition{};  // pose at binding time: the base every frame builds on
        Quaternion restRotation{};
        Vector3 position{};  // pose being built this frame
        Quaternion rotation{};
        Vector3 layerPosition{};  // one layer's weighted sums
        float layerPositionWeight = 0;
        Quaternion layerRotation{0, 0, 0, 0};
        float layerRotationWeight = 0;
    };
    struct MotionRuntime {
        std::shared_ptr<AnimationClip> clip;  // after the override table
        std::vector<int> positionBinding;     // per clip curve: binding index or -1
        std::vector<int> rotationBinding;
    };
    struct StateRuntime {
        MotionRuntime first;              // a plain state's clip (may be null), or a blend's first motion
        std::vector<MotionRuntime> rest;  // a blend's other motions
        bool blend = false;
        std::vector<std::unique_ptr<StateMachineBehaviour>> hooks;
        const MotionRuntime& motion(int m) const { return m == 0 ? first : rest[m - 1]; }
    };
    // The motions of a state that count now: `a` with 1 - shareB, and `b` (when not -1) with shareB.
    struct MotionShare {
        int a = 0;
        int b = -1;
        float shareB = 0;
    };
    struct LayerRuntime {
        int state = 0;
        float time = 0;        // seconds in the current state (scaled by speeds)
        float length = 0;      // the current state's length at the last step (a blend's follows its parameter)
        bool entered = false;  // enter hooks of the current state have run
        bool fresh = true;     // the current state has not advanced yet (events at time 0 are due)
        int fromState = -1;    // state blending out, or -1
        float fromTime = 0;
        float fromLength = 0;
        float blendElapsed = 0;
        float blendDuration = 0;
        float weight = 1;
        std::vector<StateRuntime> states;
    };
    struct Goal {
        Vector3 position{};
        Quaternion rotation{};
        float positionWeight = 0;
        float rotationWeight = 0;
        int upper = -1, lower = -1, end = -1;  // bindings of the chain
    };

    void Bind();
    void Unbind();
    void ResolveClips();
    int BindingFor(const std::string& path);
    static Transform* BindingTarget(const Binding& b);
    void EnsureBound();
    bool Still(const Ref<Animator>& self, uint64_t generation) const;
    MotionShare Share(int layer, int state) const;
    void Accumulate(int layer, int state, float time, float weight);
    void AccumulateClip(const MotionRuntime& m, float clipTime, float weight);
    template <class Receiver>
    void CollectReceivers();
    ParamValue* Param(std::string_view name, AnimatorControllerParameterType type, bool allowTrigger = false);
    const ParamValue* Param(std::string_view name, AnimatorControllerParameterType type) const;
    void Warn(std::string_view name, const std::string& text) const;
    float StateLength(int layer, int state) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    const AnimatorStateTransition* FindTransition(int layer, float prevNorm, float norm) const;
    // These run hooks or game operations and return false once this animator is gone.
    bool StepLayer(int layer, float dt);
    bool EnterState(int layer);
    bool ExitState(int layer);
    bool TakeTransition(int layer, const AnimatorStateTransition& t);
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeStart);
    void BuildPose();
    void WritePose();
    void ComputeRootMotion(float dt);
    bool DeliverRootMotion();
    bool RunIK();
    void SolveGoal(const Goal& g);

    const AnimatorController* active_ = nullptr;  // controller bound now
    std::shared_ptr<AnimatorController> held_;    // keeps it alive
    uint64_t overrideVersion_ = 0;
    const AnimatorOverrideController* boundOverride_ = nullptr;
    std::vector<ParamValue> params_;
    std::vector<LayerRuntime> layers_;
    std::vector<Binding> bindings_;
    std::array<Goal, 4> goals_{};
    Vector3 deltaPosition_{};
    Quaternion deltaRotation_{};
    Vector3 velocity_{};
    mutable std::vector<std::string> warned_;
    std::vector<Ref<Behaviour>> receivers_;  // scratch for the move and IK calls
    // The behaviours on this object that take each call, worked out again only when its list of
    // components changes (most animated objects have none): the frame then filters them by enabled.
    struct ReceiverList {
        uint64_t componentsVersion = ~uint64_t{0};
        std::vector<Behaviour*> behaviours;  // valid while the object's components are unchanged
    };
    ReceiverList moveReceivers_;
    ReceiverList ikReceivers_;
    uint64_t generation_ = 0;  // bumped whenever the state machine is rebuilt
    bool registered_ = false;
};

}  // namespace mm
