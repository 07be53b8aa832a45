#pragma once
// Registration of the advertising types for content, scripts and bindings.

namespace mm {
class TypeRegistry;
}

namespace Adq {

/// Registers the advertising components.
void RegisterTypes(mm::TypeRegistry& registry);

}  // namespace Adq
