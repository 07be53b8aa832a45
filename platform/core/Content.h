#pragma once
// The strict content loader: scenes and prefabs are JSON files under the content folder, read with the
// registered fields of each type. Any fault is a ContentError "<file>:<json path>: <what>", and a failed
// load leaves nothing half-built. The format is described in content/README.md.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"

namespace mm {

class Engine;

/// Sets the folder every content path is relative to (default "content"); forgets cached files.
void SetContentRoot(std::filesystem::path root);
/// The content folder.
const std::filesystem::path& ContentRoot();
/// The file a content path names; ContentError for an empty or absolute path or one with "..".
std::filesystem::path ContentFile(std::string_view relPath);
/// True when the content path is valid and names an existing file.
bool ContentFileExists(std::string_view relPath);

/// The parsed JSON of a content file, cached by path. Malformed JSON or a duplicate key is a ContentError
/// that names the file and the line and column ("scenes/Menu.json:3:14: ...").
Json LoadContentJson(const std::string& relPath);
/// The cached JSON of a content file without copying it (valid until the cache is cleared).
const Json& ContentJson(const std::string& relPath);
/// The parsed JSON of a file anywhere (a configuration given on the command line or by a test); a
/// ContentError "NAME: the WHAT cannot be read", or a JSON fault as ParseContentJson words it.
Json ReadJsonFile(const std::filesystem::path& file, const std::string& name, const std::string& what);
/// Forgets every cached file and prefab (after the files changed on disk).
void ClearContentCache();

/// Reads the build list, scenes/build.json; every entry's file must exist.
std::vector<BuildEntry> LoadBuildList();
/// Reads config/layers.json into the layer names table; without that file only layer 0 ("Default") is named.
void LoadLayerTable();

/// Fills the scene with the root objects of its file (scene.path). Awake/OnEnable run after every field
/// and reference is set; on a ContentError nothing of the scene is left.
void BuildSceneFromFile(Scene& scene);
/// Loads the layer table and the build list and makes the engine build scenes from their files.
void InstallContentLoader(Engine& engine);

/// Builds every scene of the build list and every prefab under prefabs/ without running any game
/// callback, and destroys them again; returns one error text per bad file (empty when all is good).
std::vector<std::string> CheckAllContent();

}  // namespace mm
