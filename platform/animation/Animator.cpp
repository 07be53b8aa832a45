// The animator: its life cycle, binding clips to the hierarchy, and the frame. Its parameters, state
// machine, pose, root motion and IK live beside it in AnimatorParameters.cpp, AnimatorStateMachine.cpp,
// AnimatorPose.cpp, AnimatorRootMotion.cpp and AnimatorIK.cpp.
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSubsystem.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/core/ContentRead.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace mm {

Animator::Animator() = default;

// registered_ is still set here only if the animator was added and OnDisable has not run since, so
// this removes an entry that would otherwise stay in the list.
Animator::~Animator() {
    if (registered_)
        if (AnimationSubsystem* s = AnimationSubsystem::Current()) s->Remove(this);
}

// ---------------------------------------------------------------- life cycle

void Animator::Awake() {
    if (controller || overrideController) Bind();
}

// Without a current subsystem registered_ stays false, and this animator is not evaluated by one.
void Animator::OnEnable() {
    if (AnimationSubsystem* s = AnimationSubsystem::Current()) {
        s->Add(this);
        registered_ = true;
    }
}

void Animator::OnDisable() {
    if (AnimationSubsystem* s = AnimationSubsystem::Current()) s->Remove(this);
    registered_ = false;
}

void Animator::SetController(std::shared_ptr<AnimatorController> c,
                             std::shared_ptr<AnimatorOverrideController> overrides) {
    controller = std::move(c);
    overrideController = std::move(overrides);
    Bind();
}

void Animator::SetOverrideController(std::shared_ptr<AnimatorOverrideController> overrides) {
    overrideController = std::move(overrides);
    Bind();
}

const AnimatorController* Animator::runtimeController() const {
    return active_;
}

void Animator::Unbind() {
    // Marks everything bound so far as outdated. Loops that call out to hooks compare this number
    // through Still, and stop before touching the layers cleared below.
    ++generation_;
    layers_.clear();
    params_.clear();
    bindings_.clear();
    goals_ = {};
    active_ = nullptr;
    held_.reset();
    boundOverride_ = nullptr;
    deltaPosition_ = {};
    deltaRotation_ = {};
    velocity_ = {};
}

void Animator::Bind() {
    Unbind();
    // The override's own base controller wins over the controller field. An override without a
    // base still replaces clips, but on top of controller. held_ shares ownership, which keeps the
    // raw pointer active_ valid even if the public fields are reassigned.
    held_ = overrideController && overrideController->runtimeAnimatorController
                ? overrideController->runtimeAnimatorController
                : controller;
    active_ = held_.get();
    boundOverride_ = overrideController.get();
    // Remembered so that EnsureBound can notice later edits to the same override table.
    overrideVersion_ = boundOverride_ ? boundOverride_->version() : 0;
    if (!active_) return;

    // params_ runs parallel to the controller's parameters: the value at index i belongs to
    // parameter i. Rebinding puts them all back to their defaults.
    for (const AnimatorControllerParameter& p : active_->parameters) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    layers_.resize(active_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorControllerLayer& layer = active_->layers[l];
        LayerRuntime& r = layers_[l];
        r.state = layer.defaultState;
        r.weight = layer.weight;
        r.states.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const StateHookEntry& entry : layer.states[s].hooks) {
                const StateHookType* type = FindStateHookType(entry.type);
                // An unregistered type costs only this hook; the state and its other hooks are
                // still built.
                if (!type) {
                    LogError(DebugName() + ": state hook type \"" + entry.type + "\" is not registered");
                    continue;
                }
                std::unique_ptr<StateMachineBehaviour> hook = type->create();
                hook->animator_ = this;
                hook->SetTypeName(entry.type);
                ReadContext ctx = FileContext(entry.file);
                ctx.jsonPath = entry.jsonPath;
                // A content error is logged and the hook is still added below, with whatever
                // fields were set before the failure.
                try {
                    type->read(*hook, entry.fields, ctx);
                } catch (const ContentError& e) {
                    LogError(DebugName() + ": " + e.what());
                }
                r.states[s].hooks.push_back(std::move(hook));
            }
    }
    for (size_t g = 0; g < goals_.size(); ++g) {
        const IKChain& chain = active_->ikChains[g];
        // An invalid chain leaves its goal as Unbind reset it and binds no bones.
        if (!chain.valid()) continue;
        goals_[g].upper = BindingFor(chain.upper);
        goals_[g].lower = BindingFor(chain.lower);
        goals_[g].end = BindingFor(chain.end);
        // The chain's bones count as rotation-animated even when no clip has a rotation curve for
        // them.
        for (int b : {goals_[g].upper, goals_[g].lower, goals_[g].end}) bindings_[b].animatesRotation = true;
    }
    // Needs the layers and states sized above, since it writes into them.
    ResolveClips();

    // Creation callbacks, once every hook of this state machine exists.
    Ref<Animator> self(this);
    // A hook's Awake may rebind or destroy this animator, which frees the layers being walked. The
    // loops therefore go by index and leave as soon as Still fails.
    const uint64_t gen = generation_;
    for (size_t l = 0; l < layers_.size(); ++l)
        for (size_t s = 0; s < layers_[l].states.size(); ++s)
            for (size_t h = 0; h < layers_[l].states[s].hooks.size(); ++h) {
                StateMachineBehaviour* hook = layers_[l].states[s].hooks[h].get();
                Engine::Current().Guard(this, hook->typeName() + ".Awake", [&] { hook->Awake(); });
                if (!Still(self, gen)) return;
            }
}

// Picks the wanted controller by the same rule as Bind, so direct changes to the public fields
// take effect here. A different controller or override object means a full rebind, which resets
// states and parameters. A new version of the same override only resolves the clips again, so
// playback carries on in its current state.
void Animator::EnsureBound() {
    const AnimatorController* wanted = overrideController && overrideController->runtimeAnimatorController
                                           ? overrideController->runtimeAnimatorController.get()
                                           : controller.get();
    if (wanted != active_ || overrideController.get() != boundOverride_) {
        Bind();
        return;
    }
    if (boundOverride_ && boundOverride_->version() != overrideVersion_) {
        overrideVersion_ = boundOverride_->version();
        ResolveClips();
    }
}

bool Animator::Still(const Ref<Animator>& self, uint64_t generation) const {
    // Alive is tested first, so generation_ is read only while the animator still exists.
    return self.Alive() && generation_ == generation;
}

Transform* Animator::BindingTarget(const Binding& b) {
    // A binding stores an id instead of a pointer, so the child is looked up afresh at each use.
    // The cast is valid because BindingFor sets target only from a Transform.
    return static_cast<Transform*>(Object::Lookup(b.target));
}

// Finds or creates the binding for a path, so clips and IK chains that name the same child share
// one entry. Entries are only appended until Unbind, which keeps the returned indices valid. A new
// entry records the child's present local pose as its rest pose.
int Animator::BindingFor(const std::string& path) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].path == path) return static_cast<int>(i);
    Binding b;
    b.path = path;
    if (Transform* t = transform()->Find(path)) {
        b.target = t->id();
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
    } else {
        // The entry is still added, without a target, so callers get a usable index and later
        // requests for this path find it instead of warning again.
        Warn("path:" + path, DebugName() + ": the animation names a child \"" + path + "\" that does not exist");
    }
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size()) - 1;
}

void Animator::ResolveClips() {
    for (size_t l = 0; l < layers_.size(); ++l)
        for (size_t s = 0; s < layers_[l].states.size(); ++s) {
            const AnimatorState& def = active_->layers[l].states[s];
            StateRuntime& rt = layers_[l].states[s];
            rt.blend = !def.motions.empty();
            rt.first = {};
            // The first motion lives in rt.first and the others in rest: three motions give first
            // plus a rest of two. A state without motions uses only first, filled from its single
            // clip, which is why the loop below runs at least once.
            rt.rest.assign(def.motions.empty() ? 0 : def.motions.size() - 1, {});
            for (size_t m = 0; m < std::max<size_t>(def.motions.size(), 1); ++m) {
                MotionRuntime& motion = m == 0 ? rt.first : rt.rest[m - 1];
                const std::shared_ptr<AnimationClip>& placeholder =
                    def.motions.empty() ? def.clip : def.motions[m].clip;
                motion.clip = boundOverride_ ? boundOverride_->Resolve(placeholder) : placeholder;
                // One slot per curve, with -1 meaning the curve does not animate that property. A
                // state without a clip gets empty tables.
                motion.positionBinding.assign(motion.clip ? motion.clip->curves.size() : 0, -1);
                motion.rotationBinding.assign(motion.positionBinding.size(), -1);
                for (size_t c = 0; c < motion.positionBinding.size(); ++c) {
                    const TransformCurve& curve = motion.clip->curves[c];
                    const int b = BindingFor(curve.path);
                    if (!curve.position.empty()) {
                        motion.positionBinding[c] = b;
                        // Indexed anew instead of through a kept reference, as BindingFor may grow
                        // bindings_ and move its elements.
                        bindings_[b].animatesPosition = true;
                    }
                    if (!curve.rotation.empty()) {
                        motion.rotationBinding[c] = b;
                        bindings_[b].animatesRotation = true;
                    }
                }
            }
        }
}

// ---------------------------------------------------------------- the frame

void Animator::Evaluate(float dt) {
    EnsureBound();
    if (!active_ || dt <= 0) return;
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    // speed scales only the state machine's time: a dt of 0.02 at speed 2 steps the layers by
    // 0.04, while ComputeRootMotion below still receives 0.02.
    const float step = dt * speed;
    for (size_t l = 0; l < layers_.size(); ++l) {
        StepLayer(static_cast<int>(l), step);
        // Stepping a layer can run hooks that rebind or destroy this animator; the rest of the
        // frame is then dropped, since it would work on replaced or freed data.
        if (!Still(self, gen)) return;
    }
    BuildPose();
    WritePose();
    ComputeRootMotion(dt);
    // A false result ends the frame before IK, which otherwise comes last, after the pose has been
    // written.
    if (!DeliverRootMotion()) return;
    RunIK();
}

void Animator::Describe(TypeInfo<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("overrideController", &Animator::overrideController)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace mm
