// The animator's state machine: blend shares, state info, entering and leaving states, transitions,
// events, and one layer's step through a frame.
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

// Normalised times a frame's float sums may miss by (an exit time of 1 reached after 30 steps of 1/60 s).
constexpr float kTimeSlack = 1e-5f;

}  // namespace

// Only for blend states: plain states play their first motion, and the hot paths check `blend` first.
Animator::MotionShare Animator::Share(int layer, int state) const {
    // With fewer than two motions, or a parameter at or below the first threshold, the default
    // share is returned.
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
    // The check against the last threshold guarantees that this search ends inside the list. It
    // also leaves v at or above threshold i and below threshold i + 1, so the divisor is above 0.
    // With thresholds 0, 2 and 6 and v = 3, i is 1 and shareB is (3 - 2) / 4 = 0.25.
    int i = 0;
    while (v >= def.motions[i + 1].threshold) ++i;
    share.a = i;
    share.b = i + 1;
    share.shareB = (v - def.motions[i].threshold) / (def.motions[i + 1].threshold - def.motions[i].threshold);
    return share;
}

// A missing clip counts as 1 s, so states without one still have a length to divide by. Blends mix
// the lengths by share: 0.8 s and 1.2 s at shareB 0.25 give 0.9 s.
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
    // Not wrapped at 1: a looping state halfway through its third round reports 2.5.
    info.normalizedTime = time / info.length;
    info.speed = s.speed;
    const StateRuntime& rt = r.states[state];
    // For a blend, the motion on the lower side decides whether the state reports itself as
    // looping.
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
    // The base layer counts as full weight here and in BuildPose, whatever weight SetLayerWeight
    // stored for it.
    return layerIndex == 0 ? 1.0f : layers_[layerIndex].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    EnsureBound();
    if (layerIndex >= 0 && layerIndex < layerCount()) layers_[layerIndex].weight = Mathf::Clamp01(weight);
}

// Jumps without a cross-fade. The exit and enter hooks run inside this call, before it returns.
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
    // A layer that has not been entered gets no exit call. If an exit hook moved the layer on or
    // Still fails, that outcome stands, and the result is true because the state was found.
    if (layers_[layerIndex].entered && !ExitState(layerIndex)) return true;
    LayerRuntime& r = layers_[layerIndex];
    r.state = state;
    r.length = StateLength(layerIndex, state);
    // Uses the new state's length: 0.5 on a 2 s state starts at 1 s.
    r.time = normalizedTime * r.length;
    r.fromState = -1;
    // Makes the next step include events placed exactly at the start time, which it would
    // otherwise skip.
    r.fresh = true;
    EnterState(layerIndex);
    return true;
}

// Runs the enter hooks of the layer's current state. False means that a hook sent the layer to
// another state or that Still fails, so the caller must not carry on with the old state.
bool Animator::EnterState(int layer) {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    LayerRuntime& r = layers_[layer];
    // Set before the hooks, so a Play made from one of them runs this state's exit hooks first.
    r.entered = true;
    const AnimatorStateInfo info = Info(layer, r.state, r.time);
    const int state = r.state;
    for (size_t h = 0; h < layers_[layer].states[state].hooks.size(); ++h) {
        StateMachineBehaviour* hook = layers_[layer].states[state].hooks[h].get();
        Engine::Current().Guard(this, hook->enterName_, [&] { hook->OnStateEnter(*this, info, layer); });
        if (!Still(self, gen) || layers_[layer].state != state) return false;
    }
    return true;
}

bool Animator::ExitState(int layer) {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    LayerRuntime& r = layers_[layer];
    // Cleared before the hooks, so a Play made from one of them does not run the exit hooks a
    // second time.
    r.entered = false;
    const AnimatorStateInfo info = Info(layer, r.state, r.time);
    const int state = r.state;
    for (size_t h = 0; h < layers_[layer].states[state].hooks.size(); ++h) {
        StateMachineBehaviour* hook = layers_[layer].states[state].hooks[h].get();
        Engine::Current().Guard(this, hook->exitName_, [&] { hook->OnStateExit(*this, info, layer); });
        if (!Still(self, gen) || layers_[layer].state != state) return false;
    }
    return true;
}

// All conditions must hold, and an empty list holds at once, which leaves the exit time, if there
// is one, as the only test.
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
                // Thresholds are floats, so they are rounded to the nearest integer; 1.9999 is
                // compared as 2.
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

// Any-state transitions are tried before the state's own, each in listed order, and the first that
// is ready wins. prevNorm and norm are the normalised times before and after this step.
const AnimatorStateTransition* Animator::FindTransition(int layer, float prevNorm, float norm) const {
    const AnimatorControllerLayer& l = active_->layers[layer];
    const int current = layers_[layer].state;
    auto ready = [&](const AnimatorStateTransition& t) {
        if (t.destination == current && !t.canTransitionToSelf) return false;
        if (t.hasExitTime) {
            // Below 1 the exit time comes round on every loop; from 1 on it is reached once and stays reached.
            const float e = t.exitTime - kTimeSlack;
            // The ceilings count how often the exit time has been passed. With exit time 0.75, a
            // step from 0.70 to 0.80 goes from 0 to 1 and fires; so does one from 1.70 to 1.80,
            // which goes from 1 to 2.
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
    // Triggers are used up before the hooks run, so one that a hook sets again survives for a
    // later transition. Bool parameters keep their value.
    for (const AnimatorCondition& c : t.conditions)
        if (active_->parameters[c.parameter].type == PType::Trigger) params_[c.parameter].b = false;
    if (!ExitState(layer)) return false;
    LayerRuntime& r = layers_[layer];
    if (duration > 0) {
        // The old state keeps its time and length and goes on playing as the fading side until
        // StepLayer ends the blend.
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

// Sends the events between two clip times. The start is normally excluded and the end included, so
// an event on the border of two frames is sent once. Playing backwards sends none.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeStart) {
    if (to < from || (to == from && !includeStart)) return true;
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    auto due = [&](float t) { return (t > from || (includeStart && t >= from)) && t <= to; };
    int firstLoop = 0, lastLoop = 0;
    if (clip.loop) {
        // A step may cross several loops. For a 1 s clip going from 0.9 to 2.1, an event at 0.5 is
        // tried at 0.5, 1.5 and 2.5, and only 1.5 is due. The limit of 64 loops past the first
        // bounds the messages from one huge step.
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

// The order within a step is enter, advance time, events, transitions, then update hooks. Hooks
// and events can change the layer or the controller, so Still is checked after them and layers_ is
// indexed afresh. False tells the caller to stop stepping.
bool Animator::StepLayer(int layer, float dt) {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    if (!layers_[layer].entered && !EnterState(layer)) return Still(self, gen);
    LayerRuntime& r = layers_[layer];
    const AnimatorControllerLayer& def = active_->layers[layer];
    const int state = r.state;
    // A blend's length follows its parameter: its time is rescaled so the normalised time carries on.
    const float length = StateLength(layer, state);
    // If the length goes from 1 s to 1.2 s, a time of 0.5 becomes 0.6 and stays at 0.5 normalised.
    // This must precede prev, so both ends of the step are measured on the same length.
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
        // The absolute value lets a cross-fade finish when time runs backwards too.
        r.blendElapsed += std::fabs(dt);
        if (r.blendElapsed >= r.blendDuration) r.fromState = -1;
    }
    const StateRuntime& rt = r.states[state];
    const MotionRuntime* lead = &rt.first;
    if (rt.blend) {
        const MotionShare share = Share(layer, state);
        // Only the motion with the larger share sends events, so two similar clips do not both
        // send theirs; an even split goes to the lower one.
        lead = &rt.motion(share.b >= 0 && share.shareB > 0.5f ? share.b : share.a);
    }
    if (lead->clip && !lead->clip->events.empty()) {
        // Held here: an event may replace the controller and with it the clip.
        const std::shared_ptr<AnimationClip> clip = lead->clip;
        // Events are placed in the clip's own seconds; a blend plays its motions over the state's length.
        const float toClip = clip->length / length;
        // Converts state seconds into clip seconds: for a 2 s clip in a state 1.25 s long, 0.5
        // becomes 0.8.
        if (!FireEvents(*clip, prev * toClip, layers_[layer].time * toClip, includeStart)) return Still(self, gen);
    }
    if (layers_[layer].state != state) return true;  // an event moved the layer on
    // No transition is looked for while a cross-fade runs; only Play can cut one short.
    if (layers_[layer].fromState < 0)
        if (const AnimatorStateTransition* t = FindTransition(layer, prev / length, layers_[layer].time / length)) {
            TakeTransition(layer, *t);
            // A step that takes a transition calls no update hooks; the new state gets its first
            // update from the next step.
            return Still(self, gen);
        }
    const AnimatorStateInfo info = Info(layer, state, layers_[layer].time);
    for (size_t h = 0; h < layers_[layer].states[state].hooks.size(); ++h) {
        StateMachineBehaviour* hook = layers_[layer].states[state].hooks[h].get();
        Engine::Current().Guard(this, hook->updateName_, [&] { hook->OnStateUpdate(*this, info, layer); });
        if (!Still(self, gen)) return false;
        // The info describes the state being left, so its remaining hooks are not called with it.
        if (layers_[layer].state != state) break;
    }
    return true;
}

}  // namespace mm
