// The animator's root motion: the frame's movement of the root, handed to the receivers or applied.
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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

// Only layer 0 moves the root. The three results are cleared first, so a frame without root curves
// reports no movement.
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
        // The step is weighted time: with dt 0.02, speed 1, state speed 2 and weight 0.5 it is
        // 0.02, and the clip's velocity is multiplied by that.
        const float step = dt * speed * def.states[state].speed * weight;
        const StateRuntime& rt = r.states[state];
        if (!rt.blend) return addClip(rt.first.clip.get(), time, step);
        const MotionShare share = Share(0, state);
        // The motions of a blend are sampled at the same normalised time, as in Accumulate, so the
        // root movement fits the pose.
        const float norm = time / StateLength(0, state);
        for (const auto& [index, part] : {std::pair{share.a, 1 - share.shareB}, std::pair{share.b, share.shareB}})
            if (index >= 0 && part > 0)
                if (const AnimationClip* clip = rt.motion(index).clip.get())
                    addClip(clip, norm * clip->length, step * part);
    };
    const float blend = r.fromState >= 0 ? Mathf::Clamp01(r.blendElapsed / r.blendDuration) : 1.0f;
    if (r.fromState >= 0) add(r.fromState, r.fromTime, 1 - blend);
    add(r.state, r.time, blend);
    // Also guards the division below: a dt of 0 makes each step 0, so nothing is added and the
    // method returns here.
    if (local == Vector3{} && turn == 0) return;
    // The clips give velocity relative to the root, so it is turned by the current rotation to
    // become a movement in world space.
    deltaPosition_ = transform()->rotation() * local;
    deltaRotation_ = Quaternion::AngleAxis(turn, Vector3::up());
    velocity_ = deltaPosition_ / dt;
}

// Only the behaviours that take the call are listed (most animated objects have none), each held by a
// handle, since a call may remove the next one.
template <class Receiver>
void Animator::CollectReceivers() {
    ReceiverList& list = std::is_same_v<Receiver, AnimatorMoveReceiver> ? moveReceivers_ : ikReceivers_;
    const GameObject* go = gameObject();
    // The scan over the components is repeated only after the object's set of them changes.
    // Whether a behaviour is enabled can change without that, so it is checked on each call below.
    if (list.componentsVersion != go->componentsVersion()) {
        list.componentsVersion = go->componentsVersion();
        list.behaviours.clear();
        for (const auto& c : go->components())
            if (c->Is<Receiver>())
                if (auto* b = c->As<Behaviour>(); b && b != this) list.behaviours.push_back(b);
    }
    receivers_.clear();
    for (Behaviour* b : list.behaviours)
        if (b->isActiveAndEnabled()) receivers_.emplace_back(b);
}
// The template's body is in this source file, so the versions used from elsewhere, such as
// RunIK's, must be instantiated here or they would not link.
template void Animator::CollectReceivers<AnimatorMoveReceiver>();
template void Animator::CollectReceivers<AnimatorIKReceiver>();

// Returns false when a receiver's call leaves the animator in a state that Still rejects, and then
// nothing is applied.
bool Animator::DeliverRootMotion() {
    Ref<Animator> self(this);
    const uint64_t gen = generation_;
    CollectReceivers<AnimatorMoveReceiver>();
    bool taken = false;
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Behaviour* b = receivers_[i].Get();
        auto* receiver = b ? b->As<AnimatorMoveReceiver>() : nullptr;
        if (!receiver) continue;
        // One receiver is enough to switch off the default movement; it must then move the object
        // itself, even with applyRootMotion on.
        taken = true;
        Engine::Current().Guard(b, "OnAnimatorMove", [&] { receiver->OnAnimatorMove(); });
        if (!Still(self, gen)) return false;
    }
    if (!taken && applyRootMotion) {
        Transform* t = transform();
        if (!(deltaPosition_ == Vector3{})) t->SetPosition(t->position() + deltaPosition_);
        // Multiplying from the left turns the root about the world's up axis, whatever its present
        // tilt.
        if (deltaRotation_ != Quaternion::identity()) t->SetRotation(deltaRotation_ * t->rotation());
    }
    return true;
}

}  // namespace mm
