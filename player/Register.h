#pragma once
// Registration of the player types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace mm::player {

/// Registers the component types of this folder.
void RegisterTypes(TypeRegistry& registry);

}  // namespace mm::player
