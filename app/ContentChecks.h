#pragma once
// The checks of `mechmorph --check-content` beyond scenes and prefabs: the configuration files the
// engine reads at run time, and rules of the game's own content.
#include <string>
#include <vector>

namespace mm::app {

/// Every fault found, one "file:json path: what" line each; empty when all is well. The layer table and
/// the content folder must be set up.
std::vector<std::string> CheckGameContent();

}  // namespace mm::app
