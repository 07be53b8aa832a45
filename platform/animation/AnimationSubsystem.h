#pragma once
// The engine's animation step (step 4 of the frame): evaluates every enabled animator, in the order
// they were enabled, over the frame's scaled time.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace mm {

class Animator;

/// Animation step; animation::AddSubsystems adds one to the engine.
class AnimationSubsystem : public Subsystem {
public:
    /// Evaluates the animators; nothing moves when dt is 0 (time scale 0).
    void Animate(float dt) override;

    /// Animators enable and disable themselves here.
    void Add(Animator* animator);
    void Remove(Animator* animator);
    /// Number of animators taking part.
    int count() const { return static_cast<int>(animators_.size()); }

    /// The current engine's animation step, or null.
    static AnimationSubsystem* Current();

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> pass_;  // the list as it was when the pass began
};

}  // namespace mm
