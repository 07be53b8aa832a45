/*
 * Makes the animation component known to the type registry and gives the engine its animation
 * subsystem.
 */
#include "platform/animation/Register.h"

#include "platform/animation/AnimationSubsystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm::animation {

void RegisterTypes(TypeRegistry& registry) {
    registry.Register<Animator>("Animator");
}

void AddSubsystems(Engine& engine) {
    // Looking first keeps a repeated call from adding a second one.
    if (!engine.GetSubsystem<AnimationSubsystem>()) engine.AddSubsystem<AnimationSubsystem>();
}

}  // namespace mm::animation
