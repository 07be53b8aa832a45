#pragma once
// Registration of the input types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace mm::input {

/// Registers TouchButton, TouchJoystick, TouchLookArea and the KeyCode enumeration.
void RegisterTypes(TypeRegistry& registry);

}  // namespace mm::input
