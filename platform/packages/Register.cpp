#include "platform/packages/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/packages/Tween.h"

namespace mm::packages {

void RegisterTypes(TypeRegistry& registry) {
    RegisterTweenTypes(registry);
}

void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::packages
