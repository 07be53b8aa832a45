#include "platform/physics/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm::physics {

void RegisterTypes(TypeRegistry& /*registry*/) {}

void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::physics
