#include "player/Register.h"

#include "platform/core/Reflection.h"

namespace mm::player {

void RegisterTypes(TypeRegistry& /*registry*/) {}

}  // namespace mm::player
