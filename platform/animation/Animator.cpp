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
namespace {

using PType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const char* TypeWord(PType t) {
    switch (t) {
        case PType::Float:
            return "float";
        case PType::Int:
            return "int";
        case PType::Bool:
            return "bool";
        case PType::Trigger:
            return "trigger";
    }
    return "?";
}

// Normalised times a frame's float sums may miss by (an exit time of 1 reached after 30 steps of 1/60 s).
constexpr float kTimeSlack = 1e-5f;

size_t GoalIndex(AvatarIKGoal g) {
    return static_cast<size_t>(g) & 3u;
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
    if (registered_)
        if (AnimationSubsystem* s = AnimationSubsystem::Current()) s->Remove(this);
}

// ---------------------------------------------------------------- life cycle

void Animator::Awake() {
    if (controller || overrideController) Bind();
}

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
    held_ = overrideController && overrideController->runtimeAnimatorController
                ? overrideController->runtimeAnimatorController
                : controller;
    active_ = held_.get();
    boundOverride_ = overrideController.get();
    overrideVersion_ = boundOverride_ ? boundOverride_->version() : 0;
    if (!active_) return;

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
                if (!type) {
                    LogError(DebugName() + ": state hook type \"" + entry.type + "\" is not registered");
                    continue;
                }
                std::unique_ptr<StateMachineBehaviour> hook = type->create();
                hook->animator_ = this;
                hook->SetTypeName(entry.type);
                ReadContext ctx = FileContext(entry.file);
                ctx.jsonPath = entry.jsonPath;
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
        if (!chain.valid()) continue;
        goals_[g].upper = BindingFor(chain.upper);
        goals_[g].lower = BindingFor(chain.lower);
        goals_[g].end = BindingFor(chain.end);
        for (int b : {goals_[g].upper, goals_[g].lower, goals_[g].end}) bindings_[b].animatesRotation = true;
    }
    ResolveClips();

    // Creation callbacks, once every hook of this state machine exists.
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    for (size_t l = 0; l < layers_.size(); ++l)
        for (size_t s = 0; s < layers_[l].states.size(); ++s)
            for (size_t h = 0; h < layers_[l].states[s].hooks.size(); ++h) {
                StateMachineBehaviour* hook = layers_[l].states[s].hooks[h].get();
                Engine::Current().Guard(this, hook->typeName() + ".Awake", [&] { hook->Awake(); });
                if (!Still(self, gen)) return;
            }
}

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
    return self.Alive() && generation_ == generation;
}

Transform* Animator::BindingTarget(const Binding& b) {
    return static_cast<Transform*>(Object::Lookup(b.target));
}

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
            rt.rest.assign(def.motions.empty() ? 0 : def.motions.size() - 1, {});
            for (size_t m = 0; m < std::max<size_t>(def.motions.size(), 1); ++m) {
                MotionRuntime& motion = m == 0 ? rt.first : rt.rest[m - 1];
                const std::shared_ptr<AnimationClip>& placeholder = def.motions.empty() ? def.clip : def.motions[m].clip;
                motion.clip = boundOverride_ ? boundOverride_->Resolve(placeholder) : placeholder;
                motion.positionBinding.assign(motion.clip ? motion.clip->curves.size() : 0, -1);
                motion.rotationBinding.assign(motion.positionBinding.size(), -1);
                for (size_t c = 0; c < motion.positionBinding.size(); ++c) {
                    const TransformCurve& curve = motion.clip->curves[c];
                    const int b = BindingFor(curve.path);
                    if (!curve.position.empty()) {
                        motion.positionBinding[c] = b;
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

// ---------------------------------------------------------------- parameters

void Animator::Warn(std::string_view key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.emplace_back(key);
    LogWarning(text);
}

Animator::ParamValue* Animator::Param(std::string_view name, PType type, bool allowTrigger) {
    EnsureBound();
    return const_cast<ParamValue*>(
        static_cast<const Animator*>(this)->Param(name, allowTrigger ? PType::Trigger : type));
}

const Animator::ParamValue* Animator::Param(std::string_view name, PType type) const {
    if (!active_) {
        Warn("no-controller", DebugName() + ": the animator has no controller");
        return nullptr;
    }
    const int i = active_->FindParameter(name);
    if (i < 0) {
        Warn(name, DebugName() + ": the animator has no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const PType actual = active_->parameters[i].type;
    const bool flagPair =
        (type == PType::Trigger && actual == PType::Bool) || (type == PType::Bool && actual == PType::Trigger);
    if (actual != type && !flagPair) {
        Warn(name, DebugName() + ": the parameter \"" + std::string(name) + "\" is a " + TypeWord(actual) + ", not a " +
                       TypeWord(type));
        return nullptr;
    }
    return &params_[i];
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParamValue* p = Param(name, PType::Float)) {
        p->f = value;
        p->velocity = 0;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (ParamValue* p = Param(name, PType::Float))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const ParamValue* p = Param(name, PType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = Param(name, PType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const ParamValue* p = Param(name, PType::Bool);
    return p && p->b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = Param(name, PType::Int)) p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const ParamValue* p = Param(name, PType::Int);
    return p ? p->i : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (ParamValue* p = Param(name, PType::Trigger, true)) p->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (ParamValue* p = Param(name, PType::Trigger, true)) p->b = false;
}

// ---------------------------------------------------------------- states

// Only for blend states: plain states play their first motion, and the hot paths check `blend` first.
Animator::MotionShare Animator::Share(int layer, int state) const {
    MotionShare share;
    const AnimatorState& def = active_->layers[layer].states[state];
    const int n = static_cast<int>(def.motions.size());
    if (n < 2) return share;
    const float v = params_[def.blendParameter].f;
    if (!(v > def.motions[0].threshold)) return share;  // also NaN
    if (v >= def.motions[n - 1].threshold) {
        share.a = n - 1;
        return share;
    }
    int i = 0;
    while (v >= def.motions[i + 1].threshold) ++i;
    share.a = i;
    share.b = i + 1;
    share.shareB = (v - def.motions[i].threshold) / (def.motions[i + 1].threshold - def.motions[i].threshold);
    return share;
}

float Animator::StateLength(int layer, int state) const {
    const StateRuntime& rt = layers_[layer].states[state];
    if (!rt.blend) return rt.first.clip ? rt.first.clip->length : 1.0f;
    const MotionShare share = Share(layer, state);
    auto lengthOf = [&](int m) {
        const AnimationClip* clip = rt.motion(m).clip.get();
        return clip ? clip->length : 1.0f;
    };
    if (share.b < 0) return lengthOf(share.a);
    return lengthOf(share.a) * (1 - share.shareB) + lengthOf(share.b) * share.shareB;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    const LayerRuntime& r = layers_[layer];
    const AnimatorState& s = active_->layers[layer].states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.length = StateLength(layer, state);
    info.normalizedTime = time / info.length;
    info.speed = s.speed;
    const StateRuntime& rt = r.states[state];
    const AnimationClip* clip = (rt.blend ? rt.motion(Share(layer, state).a) : rt.first).clip.get();
    info.loop = clip && clip->loop;
    info.layer = layer;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    return Info(layerIndex, layers_[layerIndex].state, layers_[layerIndex].time);
}

bool Animator::IsInTransition(int layerIndex) const {
    return layerIndex >= 0 && layerIndex < layerCount() && layers_[layerIndex].fromState >= 0;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0;
    return layerIndex == 0 ? 1.0f : layers_[layerIndex].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    EnsureBound();
    if (layerIndex >= 0 && layerIndex < layerCount()) layers_[layerIndex].weight = Mathf::Clamp01(weight);
}

bool Animator::Play(std::string_view stateName, int layerIndex, float normalizedTime) {
    EnsureBound();
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        Warn("layer:" + std::to_string(layerIndex),
             DebugName() + ": Play on a layer that does not exist (" + std::to_string(layerIndex) + ")");
        return false;
    }
    const int state = active_->layers[layerIndex].FindState(stateName);
    if (state < 0) {
        Warn("state:" + std::string(stateName),
             DebugName() + ": Play of a state that does not exist: \"" + std::string(stateName) + "\"");
        return false;
    }
    if (layers_[layerIndex].entered && !ExitState(layerIndex)) return true;
    LayerRuntime& r = layers_[layerIndex];
    r.state = state;
    r.length = StateLength(layerIndex, state);
    r.time = normalizedTime * r.length;
    r.fromState = -1;
    r.fresh = true;
    EnterState(layerIndex);
    return true;
}

bool Animator::EnterState(int layer) {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    LayerRuntime& r = layers_[layer];
    r.entered = true;
    const AnimatorStateInfo info = Info(layer, r.state, r.time);
    const int state = r.state;
    for (size_t h = 0; h < layers_[layer].states[state].hooks.size(); ++h) {
        StateMachineBehaviour* hook = layers_[layer].states[state].hooks[h].get();
        Engine::Current().Guard(this, hook->enterName_,
                                [&] { hook->OnStateEnter(*this, info, layer); });
        if (!Still(self, gen) || layers_[layer].state != state) return false;
    }
    return true;
}

bool Animator::ExitState(int layer) {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    LayerRuntime& r = layers_[layer];
    r.entered = false;
    const AnimatorStateInfo info = Info(layer, r.state, r.time);
    const int state = r.state;
    for (size_t h = 0; h < layers_[layer].states[state].hooks.size(); ++h) {
        StateMachineBehaviour* hook = layers_[layer].states[state].hooks[h].get();
        Engine::Current().Guard(this, hook->exitName_,
                                [&] { hook->OnStateExit(*this, info, layer); });
        if (!Still(self, gen) || layers_[layer].state != state) return false;
    }
    return true;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& p = params_[c.parameter];
        const bool isInt = active_->parameters[c.parameter].type == PType::Int;
        const float value = isInt ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = p.b;
                break;
            case Mode::IfNot:
                ok = !p.b;
                break;
            case Mode::Greater:
                ok = value > c.threshold;
                break;
            case Mode::Less:
                ok = value < c.threshold;
                break;
            case Mode::Equals:
                ok = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case Mode::NotEqual:
                ok = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorStateTransition* Animator::FindTransition(int layer, float prevNorm, float norm) const {
    const AnimatorControllerLayer& l = active_->layers[layer];
    const int current = layers_[layer].state;
    auto ready = [&](const AnimatorStateTransition& t) {
        if (t.destination == current && !t.canTransitionToSelf) return false;
        if (t.hasExitTime) {
            // Below 1 the exit time comes round on every loop; from 1 on it is reached once and stays reached.
            const float e = t.exitTime - kTimeSlack;
            const bool reached = t.exitTime < 1 ? std::ceil(norm - e) > std::ceil(prevNorm - e) : norm >= e;
            if (!reached) return false;
        }
        return ConditionsHold(t);
    };
    for (const AnimatorStateTransition& t : l.anyStateTransitions)
        if (ready(t)) return &t;
    for (const AnimatorStateTransition& t : l.states[current].transitions)
        if (ready(t)) return &t;
    return nullptr;
}

bool Animator::TakeTransition(int layer, const AnimatorStateTransition& t) {
    // Copy what is needed: the hooks below may replace the controller.
    const int destination = t.destination;
    const float duration = t.duration;
    for (const AnimatorCondition& c : t.conditions)
        if (active_->parameters[c.parameter].type == PType::Trigger) params_[c.parameter].b = false;
    if (!ExitState(layer)) return false;
    LayerRuntime& r = layers_[layer];
    if (duration > 0) {
        r.fromState = r.state;
        r.fromTime = r.time;
        r.fromLength = r.length;
        r.blendElapsed = 0;
        r.blendDuration = duration;
    } else {
        r.fromState = -1;
    }
    r.state = destination;
    r.time = 0;
    r.length = StateLength(layer, destination);
    r.fresh = true;
    return EnterState(layer);
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeStart) {
    if (to < from || (to == from && !includeStart)) return true;
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    auto due = [&](float t) { return (t > from || (includeStart && t >= from)) && t <= to; };
    int firstLoop = 0, lastLoop = 0;
    if (clip.loop) {
        firstLoop = static_cast<int>(std::floor(from / clip.length));
        lastLoop = std::min(static_cast<int>(std::floor(to / clip.length)), firstLoop + 64);
    }
    for (int k = firstLoop; k <= lastLoop; ++k)
        for (const AnimationEvent& e : clip.events) {
            if (!due(e.time + static_cast<float>(k) * clip.length)) continue;
            gameObject()->SendMessage(e.functionName, e.arg, true);
            if (!Still(self, gen)) return false;
        }
    return true;
}

bool Animator::StepLayer(int layer, float dt) {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    if (!layers_[layer].entered && !EnterState(layer)) return Still(self, gen);
    LayerRuntime& r = layers_[layer];
    const AnimatorControllerLayer& def = active_->layers[layer];
    const int state = r.state;
    // A blend's length follows its parameter: its time is rescaled so the normalised time carries on.
    const float length = StateLength(layer, state);
    if (r.length > 0 && r.length != length) r.time *= length / r.length;
    r.length = length;
    const float prev = r.time;
    r.time += dt * def.states[state].speed;
    const bool includeStart = r.fresh;
    r.fresh = false;
    if (r.fromState >= 0) {
        const float fromLength = StateLength(layer, r.fromState);
        if (r.fromLength > 0 && r.fromLength != fromLength) r.fromTime *= fromLength / r.fromLength;
        r.fromLength = fromLength;
        r.fromTime += dt * def.states[r.fromState].speed;
        r.blendElapsed += std::fabs(dt);
        if (r.blendElapsed >= r.blendDuration) r.fromState = -1;
    }
    const StateRuntime& rt = r.states[state];
    const MotionRuntime* lead = &rt.first;
    if (rt.blend) {
        const MotionShare share = Share(layer, state);
        lead = &rt.motion(share.b >= 0 && share.shareB > 0.5f ? share.b : share.a);
    }
    if (lead->clip && !lead->clip->events.empty()) {
        // Held here: an event may replace the controller and with it the clip.
        const std::shared_ptr<AnimationClip> clip = lead->clip;
        // Events are placed in the clip's own seconds; a blend plays its motions over the state's length.
        const float toClip = clip->length / length;
        if (!FireEvents(*clip, prev * toClip, layers_[layer].time * toClip, includeStart)) return Still(self, gen);
    }
    if (layers_[layer].state != state) return true;  // an event moved the layer on
    if (layers_[layer].fromState < 0)
        if (const AnimatorStateTransition* t = FindTransition(layer, prev / length, layers_[layer].time / length)) {
            TakeTransition(layer, *t);
            return Still(self, gen);
        }
    const AnimatorStateInfo info = Info(layer, state, layers_[layer].time);
    for (size_t h = 0; h < layers_[layer].states[state].hooks.size(); ++h) {
        StateMachineBehaviour* hook = layers_[layer].states[state].hooks[h].get();
        Engine::Current().Guard(this, hook->updateName_,
                                [&] { hook->OnStateUpdate(*this, info, layer); });
        if (!Still(self, gen)) return false;
        if (layers_[layer].state != state) break;
    }
    return true;
}

// ---------------------------------------------------------------- pose

void Animator::Accumulate(int layer, int state, float time, float weight) {
    if (weight <= 0) return;
    const StateRuntime& rt = layers_[layer].states[state];
    if (!rt.blend) {
        if (rt.first.clip) AccumulateClip(rt.first, time, weight);
        return;
    }
    const MotionShare share = Share(layer, state);
    if (share.b < 0) {
        const MotionRuntime& m = rt.motion(share.a);
        if (m.clip) AccumulateClip(m, time / StateLength(layer, state) * m.clip->length, weight);
        return;
    }
    // Both motions at the same normalised time.
    const float norm = time / StateLength(layer, state);
    for (const auto& [index, part] : {std::pair{share.a, 1 - share.shareB}, std::pair{share.b, share.shareB}}) {
        const MotionRuntime& m = rt.motion(index);
        if (m.clip && part > 0) AccumulateClip(m, norm * m.clip->length, weight * part);
    }
}

void Animator::AccumulateClip(const MotionRuntime& m, float clipTime, float weight) {
    const AnimationClip* clip = m.clip.get();
    const float t = clip->ClipTime(clipTime);
    for (size_t c = 0; c < clip->curves.size(); ++c) {
        const TransformCurve& curve = clip->curves[c];
        if (const int pb = m.positionBinding[c]; pb >= 0) {
            Binding& b = bindings_[pb];
            b.layerPosition += SampleCurve(curve.position, t) * weight;
            b.layerPositionWeight += weight;
        }
        if (const int rb = m.rotationBinding[c]; rb >= 0) {
            Binding& b = bindings_[rb];
            Quaternion q = SampleCurve(curve.rotation, t);
            if (b.layerRotationWeight > 0 && Quaternion::Dot(b.layerRotation, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
            b.layerRotation = {b.layerRotation.x + q.x * weight, b.layerRotation.y + q.y * weight,
                               b.layerRotation.z + q.z * weight, b.layerRotation.w + q.w * weight};
            b.layerRotationWeight += weight;
        }
    }
}

void Animator::BuildPose() {
    for (Binding& b : bindings_) {
        b.position = b.restPosition;
        b.rotation = b.restRotation;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRuntime& r = layers_[l];
        const float layerWeight = l == 0 ? 1.0f : r.weight;
        if (layerWeight <= 0) continue;
        for (Binding& b : bindings_) {
            b.layerPosition = {};
            b.layerPositionWeight = 0;
            b.layerRotation = {0, 0, 0, 0};
            b.layerRotationWeight = 0;
        }
        const float blend = r.fromState >= 0 ? Mathf::Clamp01(r.blendElapsed / r.blendDuration) : 1.0f;
        if (r.fromState >= 0) Accumulate(static_cast<int>(l), r.fromState, r.fromTime, 1 - blend);
        Accumulate(static_cast<int>(l), r.state, r.time, blend);
        for (Binding& b : bindings_) {
            if (b.layerPositionWeight > 0) {
                const Vector3 v = b.layerPosition / b.layerPositionWeight;
                const float f = layerWeight * Mathf::Min(b.layerPositionWeight, 1.0f);
                b.position = f >= 1 ? v : Vector3::LerpUnclamped(b.position, v, f);
            }
            if (b.layerRotationWeight > 0) {
                const Quaternion q = UnitQuaternion(b.layerRotation);
                const float f = layerWeight * Mathf::Min(b.layerRotationWeight, 1.0f);
                b.rotation = f >= 1 ? q : BlendRotation(b.rotation, q, f);
            }
        }
    }
}

void Animator::WritePose() {
    for (const Binding& b : bindings_) {
        Transform* t = BindingTarget(b);
        if (!t) continue;
        if (b.animatesPosition && !(t->localPosition() == b.position)) t->SetLocalPosition(b.position);
        if (b.animatesRotation) {
            const Quaternion q = t->localRotation();
            if (q.x != b.rotation.x || q.y != b.rotation.y || q.z != b.rotation.z || q.w != b.rotation.w)
                t->SetLocalRotation(b.rotation);
        }
    }
}

// ---------------------------------------------------------------- root motion

void Animator::ComputeRootMotion(float dt) {
    deltaPosition_ = {};
    deltaRotation_ = Quaternion::identity();
    velocity_ = {};
    if (layers_.empty()) return;
    const LayerRuntime& r = layers_[0];
    const AnimatorControllerLayer& def = active_->layers[0];
    Vector3 local{};
    float turn = 0;
    auto addClip = [&](const AnimationClip* clip, float clipTime, float step) {
        if (!clip || step == 0 || (clip->rootVelocity.empty() && clip->rootTurn.empty())) return;
        const float t = clip->ClipTime(clipTime);
        local += clip->RootVelocity(t) * step;
        turn += clip->RootTurn(t) * step;
    };
    auto add = [&](int state, float time, float weight) {
        if (weight <= 0) return;
        const float step = dt * speed * def.states[state].speed * weight;
        const StateRuntime& rt = r.states[state];
        if (!rt.blend) return addClip(rt.first.clip.get(), time, step);
        const MotionShare share = Share(0, state);
        const float norm = time / StateLength(0, state);
        for (const auto& [index, part] : {std::pair{share.a, 1 - share.shareB}, std::pair{share.b, share.shareB}})
            if (index >= 0 && part > 0)
                if (const AnimationClip* clip = rt.motion(index).clip.get()) addClip(clip, norm * clip->length, step * part);
    };
    const float blend = r.fromState >= 0 ? Mathf::Clamp01(r.blendElapsed / r.blendDuration) : 1.0f;
    if (r.fromState >= 0) add(r.fromState, r.fromTime, 1 - blend);
    add(r.state, r.time, blend);
    if (local == Vector3{} && turn == 0) return;
    deltaPosition_ = transform()->rotation() * local;
    deltaRotation_ = Quaternion::AngleAxis(turn, Vector3::up());
    velocity_ = deltaPosition_ / dt;
}

void Animator::CollectReceivers() {
    receivers_.clear();
    for (const auto& c : gameObject()->components())
        if (auto* b = c->As<Behaviour>(); b && b != this && b->isActiveAndEnabled())
            receivers_.emplace_back(b);
}

bool Animator::DeliverRootMotion() {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    CollectReceivers();
    bool taken = false;
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Behaviour* b = receivers_[i].Get();
        auto* receiver = b ? b->As<AnimatorMoveReceiver>() : nullptr;
        if (!receiver) continue;
        taken = true;
        Engine::Current().Guard(b, "OnAnimatorMove", [&] { receiver->OnAnimatorMove(); });
        if (!Still(self, gen)) return false;
    }
    if (!taken && applyRootMotion) {
        Transform* t = transform();
        if (!(deltaPosition_ == Vector3{})) t->SetPosition(t->position() + deltaPosition_);
        if (deltaRotation_ != Quaternion::identity()) t->SetRotation(deltaRotation_ * t->rotation());
    }
    return true;
}

// ---------------------------------------------------------------- IK

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[GoalIndex(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotationWeight;
}

bool Animator::RunIK() {
    bool any = false;
    for (size_t l = 0; l < layers_.size(); ++l) any = any || active_->layers[l].ikPass;
    if (!any) return true;
    for (Goal& g : goals_) {
        g.positionWeight = 0;
        g.rotationWeight = 0;
    }
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    CollectReceivers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (!active_->layers[l].ikPass) continue;
        for (size_t i = 0; i < receivers_.size(); ++i) {
            Behaviour* b = receivers_[i].Get();
            auto* receiver = b ? b->As<AnimatorIKReceiver>() : nullptr;
            if (!receiver || !b->isActiveAndEnabled()) continue;
            const int layer = static_cast<int>(l);
            Engine::Current().Guard(b, "OnAnimatorIK", [&] { receiver->OnAnimatorIK(layer); });
            if (!Still(self, gen)) return false;
        }
        for (const Goal& g : goals_) SolveGoal(g);
    }
    return true;
}

void Animator::SolveGoal(const Goal& g) {
    if (g.upper < 0 || (g.positionWeight <= 0 && g.rotationWeight <= 0)) return;
    Transform* upper = BindingTarget(bindings_[g.upper]);
    Transform* lower = BindingTarget(bindings_[g.lower]);
    Transform* end = BindingTarget(bindings_[g.end]);
    if (!upper || !lower || !end) return;
    if (g.positionWeight > 0) {
        const Vector3 a = upper->position(), b = lower->position(), c = end->position();
        const Vector3 target = Vector3::LerpUnclamped(c, g.position, g.positionWeight);
        const float l1 = (b - a).magnitude(), l2 = (c - b).magnitude();
        const Vector3 toTarget = target - a;
        const float reach = toTarget.magnitude();
        if (l1 > 1e-5f && l2 > 1e-5f && reach > 1e-5f) {
            const float d = Mathf::Clamp(reach, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
            const Vector3 dir = toTarget / reach;
            // Keep the elbow on the side it bends to now; a straight arm picks a side of its own.
            Vector3 side = (b - a) - dir * Vector3::Dot(b - a, dir);
            if (side.magnitude() < 1e-4f)
                side = Vector3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::right());
            side = side.normalized();
            const float cosA = Mathf::Clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
            const Vector3 elbow = a + dir * (l1 * cosA) + side * (l1 * std::sqrt(1 - cosA * cosA));
            upper->SetRotation(Quaternion::FromToRotation(b - a, elbow - a) * upper->rotation());
            const Vector3 b2 = lower->position(), c2 = end->position();
            lower->SetRotation(Quaternion::FromToRotation(c2 - b2, target - b2) * lower->rotation());
        }
    }
    if (g.rotationWeight > 0) end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
}

// ---------------------------------------------------------------- the frame

void Animator::Evaluate(float dt) {
    EnsureBound();
    if (!active_ || dt <= 0) return;
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    const float step = dt * speed;
    for (size_t l = 0; l < layers_.size(); ++l) {
        StepLayer(static_cast<int>(l), step);
        if (!Still(self, gen)) return;
    }
    BuildPose();
    WritePose();
    ComputeRootMotion(dt);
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
