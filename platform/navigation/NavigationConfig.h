#pragma once
// The navigation mesh's build settings, as content/config/navigation.json gives them:
//   { "agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45,
//     "cellSize": 0.3, "cellHeight": 0.2, "tileSize": 128, "maxObstacles": 256, "maxAgents": 128 }
// Every key is optional; a missing one keeps the default below.
#include <filesystem>
#include <string>

#include "platform/core/Reflection.h"

namespace mm {

/// How the navigation mesh is voxelised and which agents it is made for.
struct NavigationConfig {
    float agentRadius = 0.5f;  ///< metres kept clear of walls and ledges
    float agentHeight = 2.0f;  ///< metres of head room a walkable place needs
    float agentClimb = 0.4f;   ///< highest step, metres
    float agentSlope = 45.0f;  ///< steepest walkable slope, degrees
    float cellSize = 0.3f;     ///< horizontal voxel size, metres
    float cellHeight = 0.2f;   ///< vertical voxel size, metres
    int tileSize = 128;        ///< cells along one side of a tile (8..255)
    int maxObstacles = 256;    ///< carving obstacles alive at once
    int maxAgents = 128;       ///< agents walking at once
    float maxAgentRadius = 2;  ///< largest agent radius the crowd plans for, metres

    static void Describe(TypeInfo<NavigationConfig>& t);

    /// Reads the JSON form above; throws ContentError naming `file` and the key (unknown keys, wrong
    /// types, values out of range).
    static NavigationConfig FromJson(const Json& j, const std::string& file);
    /// Reads a file; `name` is how errors call it (e.g. "config/navigation.json").
    static NavigationConfig LoadFile(const std::filesystem::path& file, const std::string& name);
    /// The game's settings from config/navigation.json under the content folder; the defaults when the
    /// file is absent, and the defaults with an error in the log when it is bad.
    static NavigationConfig LoadFromContent();
};

}  // namespace mm
