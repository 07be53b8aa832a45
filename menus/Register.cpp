#include "menus/Register.h"

#include "platform/core/Reflection.h"

namespace mm::menus {

void RegisterTypes(TypeRegistry& /*registry*/) {}

}  // namespace mm::menus
