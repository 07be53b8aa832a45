#pragma once
// Text resources by path under content/resources/, loaded the way the game names them: without extension.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mm {

// Resources live under the content folder set with SetContentRoot (platform/core/Content.h).

/// The resource's text: tries the path as given, then with ".txt", ".json" and ".xml" appended.
/// nullopt when none exists; nullopt with a warning for an absolute path or one with ".." parts.
std::optional<std::string> LoadTextResource(std::string_view relativePath);

/// Files directly in a resource folder ("" is resources/ itself), as sorted paths relative to
/// resources/ with their extensions, ready for LoadTextResource. Refused paths give none, with a warning.
std::vector<std::string> ListResources(std::string_view folder);

}  // namespace mm
