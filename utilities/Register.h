#pragma once
// Registration of the utilities types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace mm::utilities {

/// Registers the component types of this folder.
void RegisterTypes(TypeRegistry& registry);

}  // namespace mm::utilities
