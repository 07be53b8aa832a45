#include "platform/packages/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm::packages {

void RegisterTypes(TypeRegistry& /*registry*/) {}

void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::packages
