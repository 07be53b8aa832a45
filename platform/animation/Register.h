#pragma once
// Registration of the animation types for content, scripts and bindings, and the engine steps they need.

namespace mm {
class Engine;
class TypeRegistry;
}  // namespace mm

namespace mm::animation {

/// Registers the component types of this folder.
void RegisterTypes(TypeRegistry& registry);
/// Adds the engine steps this folder runs each frame (none when it has no step of its own).
void AddSubsystems(Engine& engine);

}  // namespace mm::animation
