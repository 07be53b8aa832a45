#include "platform/navigation/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm::navigation {

void RegisterTypes(TypeRegistry& /*registry*/) {}

void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::navigation
