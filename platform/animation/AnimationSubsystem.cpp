/*
 * Keeps the list of enabled animators, which add and remove themselves, and evaluates them in that
 * order from a copy, so the list may change during a pass.
 */
#include "platform/animation/AnimationSubsystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace mm {

void AnimationSubsystem::Animate(float dt) {
    if (dt <= 0) return;
    // Hooks and events may enable, disable or destroy animators: walk a copy, skip the ones gone.
    pass_ = animators_;
    for (const Ref<Animator>& ref : pass_) {
        Animator* a = ref.Get();
        if (a && a->isActiveAndEnabled()) a->Evaluate(dt);
    }
}

void AnimationSubsystem::Add(Animator* animator) {
    Ref<Animator> ref(animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimationSubsystem::Remove(Animator* animator) {
    const ObjectId id = static_cast<const Object*>(animator)->id();
    // Matches by id, without needing a live Ref, and clears out entries of destroyed animators in
    // the same sweep.
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.id() == id || !r.Alive(); });
}

AnimationSubsystem* AnimationSubsystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AnimationSubsystem>() : nullptr;
}

}  // namespace mm
