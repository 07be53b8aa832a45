#pragma once
// Building the navigation mesh: the static geometry of the sources in world space, its hash (the cache
// key), the Recast voxel build into compressed tile layers, and the cache file format.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavigationConfig.h"

namespace mm {

class NavMeshSource;

/// The build's input: world-space triangles and solid boxes, each with a voxel area code (0 blocks,
/// n > 0 is the walkable area type n - 1).
struct NavMeshInput {
    /// A solid box in the world.
    struct Box {
        Vector3 center;
        Quaternion rotation;
        Vector3 halfExtents;
        uint8_t area = 0;
    };
    std::vector<float> vertices;    ///< x, y, z per vertex
    std::vector<int> triangles;     ///< three vertex indices per triangle
    std::vector<uint8_t> triAreas;  ///< area code per triangle (slope already applied)
    std::vector<Box> boxes;         ///< solid boxes
    Vector3 boundsMin{0, 0, 0};     ///< bounds of everything above
    Vector3 boundsMax{0, 0, 0};

    /// True when there is nothing to walk on or around.
    bool empty() const { return triangles.empty() && boxes.empty(); }
};

/// Converts the enabled sources to world-space input. A source with bad data (an area out of range, a
/// triangle index past its vertices, a negative box size) is left out with an error in the log.
NavMeshInput CollectNavMeshInput(const std::vector<NavMeshSource*>& sources, const NavigationConfig& config);

/// SHA-256 (hex) of everything the build depends on: settings, geometry, areas and the format version.
std::string NavMeshInputHash(const NavMeshInput& input, const NavigationConfig& config);

/// The built mesh as data: the grid, the compressed voxel layers (the tile cache carves obstacles into
/// them) and, when known, the Detour tiles made from the layers without obstacles.
struct NavMeshData {
    NavigationConfig config;
    float origin[3] = {0, 0, 0};         ///< minimum corner of the grid
    int tilesX = 0;                      ///< tiles along X
    int tilesZ = 0;                      ///< tiles along Z
    int maxLayers = 1;                   ///< most layers in any one tile
    std::vector<std::string> layers;     ///< compressed tile-cache layers
    std::vector<std::string> meshTiles;  ///< Detour tile data (empty until the tiles are built)
};

/// Sets the grid of `data` for the input: its origin (the input's minimum corner) and tile counts.
void PlaceNavMeshGrid(NavMeshData& data, const NavMeshInput& input, const NavigationConfig& config);

/// Why data read from a cache cannot be the build of this input with these settings (other settings, or
/// another grid), or "" when it can.
std::string CheckNavMeshGrid(const NavMeshData& data, const NavMeshInput& input, const NavigationConfig& config);

/// Runs Recast over the input: one heightfield per tile, filtered, eroded by the agent radius and split
/// into layers. The Detour tiles are not made here (NavMeshWorld makes them).
NavMeshData BuildNavMeshData(const NavMeshInput& input, const NavigationConfig& config);

/// The cache file: a header with the input hash and a SHA-256 of the payload, then the data.
std::string EncodeNavMeshData(const NavMeshData& data, const std::string& inputHash);
/// Reads a cache file; nothing when it is damaged, truncated, of another format version, or made from
/// another input (`inputHash` differs). `why` (if given) says which.
std::optional<NavMeshData> DecodeNavMeshData(std::string_view bytes, const std::string& inputHash,
                                             std::string* why = nullptr);

}  // namespace mm
