// The animator's IK: the goals set during OnAnimatorIK and the two-bone limb solve that reaches them.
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

// The mask keeps the result between 0 and 3, so an out-of-range enum value wraps round: 5 lands on
// index 1.
size_t GoalIndex(AvatarIKGoal g) {
    return static_cast<size_t>(g) & 3u;
}

}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[GoalIndex(goal)].rotation = rotation;
}
// A goal's position or rotation has no effect until its weight is above 0. RunIK clears both
// weights before it calls the receivers, so they must be set again in each frame's OnAnimatorIK.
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

// Returns false only when a receiver's call left the animator in a state that Still rejects; the
// caller must then stop using the layers. Without a layer that has its IK pass on, nothing is
// touched and the result is true.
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
    CollectReceivers<AnimatorIKReceiver>();
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (!active_->layers[l].ikPass) continue;
        for (size_t i = 0; i < receivers_.size(); ++i) {
            Behaviour* b = receivers_[i].Get();
            auto* receiver = b ? b->As<AnimatorIKReceiver>() : nullptr;
            // The receiver list is built once for all layers, so an earlier call may since have
            // disabled or removed this one.
            if (!receiver || !b->isActiveAndEnabled()) continue;
            const int layer = static_cast<int>(l);
            Engine::Current().Guard(b, "OnAnimatorIK", [&] { receiver->OnAnimatorIK(layer); });
            if (!Still(self, gen)) return false;
        }
        // Solving waits until every receiver of the layer has been called, so the last weight or
        // position set for a goal is the one used.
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
        // The weight moves the target, not the joints: at 0.5 the limb reaches for the point
        // halfway between the animated end and the goal.
        const Vector3 target = Vector3::LerpUnclamped(c, g.position, g.positionWeight);
        const float l1 = (b - a).magnitude(), l2 = (c - b).magnitude();
        const Vector3 toTarget = target - a;
        const float reach = toTarget.magnitude();
        if (l1 > 1e-5f && l2 > 1e-5f && reach > 1e-5f) {
            // Keeps the three lengths a proper triangle. With both bones 1 long and the goal 3
            // away, d becomes 1.9999 and the limb stays just short of straight.
            const float d = Mathf::Clamp(reach, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
            const Vector3 dir = toTarget / reach;
            // Keep the elbow on the side it bends to now; a straight arm picks a side of its own.
            Vector3 side = (b - a) - dir * Vector3::Dot(b - a, dir);
            // The cross product needs an axis that is not nearly parallel to dir, hence right
            // instead of up for a steep limb.
            if (side.magnitude() < 1e-4f)
                side = Vector3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::right());
            side = side.normalized();
            // Law of cosines for the angle at the upper joint. Bones of 1 and 1 with d = 1 give
            // cosA = 0.5, so the elbow lies 0.5 along dir and about 0.866 to the side.
            const float cosA = Mathf::Clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
            const Vector3 elbow = a + dir * (l1 * cosA) + side * (l1 * std::sqrt(1 - cosA * cosA));
            upper->SetRotation(Quaternion::FromToRotation(b - a, elbow - a) * upper->rotation());
            // Read again because turning the upper bone has moved both joints.
            const Vector3 b2 = lower->position(), c2 = end->position();
            lower->SetRotation(Quaternion::FromToRotation(c2 - b2, target - b2) * lower->rotation());
        }
    }
    // Comes after the position solve, whose turns of the upper and lower bones would otherwise
    // carry the end's rotation away from the goal.
    if (g.rotationWeight > 0) end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
}

}  // namespace mm
