#pragma once
// The checks of `mechmorph --check-content` beyond scenes and prefabs: the configuration files the
// engine reads at run time, and rules of the game's own content.
#include <string>
#include <vector>

namespace mm::app {

/// Every fault found, one "file:json path: what" line each; empty when all is well. The layer table and
/// the content folder must be set up.
std::vector<std::string> CheckGameContent();

/// Adds the references that load but cannot do their job: a field for a control that points at an empty
/// placeholder in a scene of the game, a bar that is not a Filled image, an ad sequence index whose label names another screen,
/// an enemy drop that some form can never touch. Builds every scene of the build list and every prefab
/// without running them (in an engine of its own when none exists); the component types must be registered.
void CheckReferences(std::vector<std::string>& errors);

}  // namespace mm::app
