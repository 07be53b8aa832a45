#include "utilities/Register.h"

#include "platform/core/Reflection.h"

namespace mm::utilities {

void RegisterTypes(TypeRegistry& /*registry*/) {}

}  // namespace mm::utilities
