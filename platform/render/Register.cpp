#include "platform/render/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace mm::render {

void RegisterTypes(TypeRegistry& /*registry*/) {}

void AddSubsystems(Engine& /*engine*/) {}

}  // namespace mm::render
