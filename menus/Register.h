#pragma once
// Registration of the menu types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace mm::menus {

/// Registers the component types of this folder.
void RegisterTypes(TypeRegistry& registry);

}  // namespace mm::menus
