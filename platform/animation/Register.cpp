#include "platform/animation/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm::animation {

void RegisterTypes(TypeRegistry& /*registry*/) {}

void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::animation
