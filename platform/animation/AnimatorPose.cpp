// The animator's pose: the weighted sum of every playing clip's curves, written to the bound transforms.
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

// Adds one state's share of a layer to the sums in the bindings. Time is in seconds of the state's
// length, which for a blend differs from the lengths of its clips.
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
    // Motions 1 s and 2 s long with shareB 0.25 make a state 1.25 s long. At time 0.625 the
    // normalised time is 0.5, so the clips are sampled at 0.5 s and 1 s with 0.75 and 0.25 of the
    // weight.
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
        // A negative index means that this curve drives no binding here.
        if (const int pb = m.positionBinding[c]; pb >= 0) {
            Binding& b = bindings_[pb];
            b.layerPosition += SampleCurve(curve.position, t) * weight;
            b.layerPositionWeight += weight;
        }
        if (const int rb = m.rotationBinding[c]; rb >= 0) {
            Binding& b = bindings_[rb];
            Quaternion q = SampleCurve(curve.rotation, t);
            // q and -q are the same rotation, but summing them would cancel out. The sign is
            // flipped to agree with what is already in the sum.
            if (b.layerRotationWeight > 0 && Quaternion::Dot(b.layerRotation, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
            b.layerRotation = {b.layerRotation.x + q.x * weight, b.layerRotation.y + q.y * weight,
                               b.layerRotation.z + q.z * weight, b.layerRotation.w + q.w * weight};
            b.layerRotationWeight += weight;
        }
    }
}

// Layers are laid over each other in index order, each one blending from the result of those
// below. BuildPose only fills the bindings; WritePose moves the transforms.
void Animator::BuildPose() {
    for (Binding& b : bindings_) {
        // Starting from rest means that a binding no playing clip animates returns to its rest
        // pose instead of keeping last frame's.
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
        // TakeTransition sets fromState only together with a duration above 0, so the division is
        // defined.
        const float blend = r.fromState >= 0 ? Mathf::Clamp01(r.blendElapsed / r.blendDuration) : 1.0f;
        if (r.fromState >= 0) Accumulate(static_cast<int>(l), r.fromState, r.fromTime, 1 - blend);
        Accumulate(static_cast<int>(l), r.state, r.time, blend);
        for (Binding& b : bindings_) {
            if (b.layerPositionWeight > 0) {
                const Vector3 v = b.layerPosition / b.layerPositionWeight;
                // The sum of weights falls below 1 when only one side of a cross-fade animates the
                // binding. A quarter of the way into a fade, a curve found only in the new state
                // pulls the binding 0.25 of the way from the pose below.
                const float f = layerWeight * Mathf::Min(b.layerPositionWeight, 1.0f);
                b.position = f >= 1 ? v : Vector3::LerpUnclamped(b.position, v, f);
            }
            if (b.layerRotationWeight > 0) {
                // A weighted sum of quaternions is not of unit length, so it is normalised rather
                // than divided by its weight.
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
        // Only what the clips animate is written, and only when it differs, so other code keeps
        // control of the remaining channels.
        if (b.animatesPosition && !(t->localPosition() == b.position)) t->SetLocalPosition(b.position);
        if (b.animatesRotation) {
            const Quaternion q = t->localRotation();
            if (q.x != b.rotation.x || q.y != b.rotation.y || q.z != b.rotation.z || q.w != b.rotation.w)
                t->SetLocalRotation(b.rotation);
        }
    }
}

}  // namespace mm
