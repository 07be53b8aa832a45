#include "ads/Register.h"

#include "platform/core/Reflection.h"

namespace Adq {

void RegisterTypes(mm::TypeRegistry& /*registry*/) {}

}  // namespace Adq
