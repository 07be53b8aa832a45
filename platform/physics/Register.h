#pragma once
// Registration of the physics types for content, scripts and bindings, and the engine steps they need.

namespace mm {
class Engine;
class TypeRegistry;
}  // namespace mm

namespace mm::physics {

/// Registers the component types of this folder.
void RegisterTypes(TypeRegistry& registry);
/// Adds the engine steps this folder runs each frame (none when it has no step of its own).
void AddSubsystems(Engine& engine);

}  // namespace mm::physics
