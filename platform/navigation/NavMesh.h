#pragma once
// NavMesh: what game code asks of the navigation mesh — the nearest point within a radius, and building
// the mesh again after the level changed its static geometry. The mesh itself belongs to the current
// engine's navigation subsystem (NavigationSubsystem), which builds it on every scene load.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace mm {

class NavMeshSource;

/// Where a query met the navigation mesh.
struct NavMeshHit {
    Vector3 position;    ///< the point on the mesh
    float distance = 0;  ///< straight-line distance from the query point
    int area = 0;        ///< area type of the polygon there
};

/// What a build did.
struct NavMeshBuildReport {
    bool built = false;      ///< a mesh exists now (false: no walkable source, or the build failed)
    bool fromCache = false;  ///< it was read from the cache instead of voxelised
    std::string hash;        ///< SHA-256 of the input, the cache key
    std::string cacheFile;   ///< the cache file used or written; empty without a cache folder
    double seconds = 0;      ///< wall-clock time the build took
    int sources = 0;         ///< sources that went in
    int polygons = 0;        ///< polygons of the mesh
};

/// The navigation mesh of the current engine.
namespace NavMesh {

/// Area mask of every area type.
inline constexpr int AllAreas = -1;
/// Area type of plain walkable ground.
inline constexpr int Walkable = 0;
/// Area type of geometry that only blocks.
inline constexpr int NotWalkable = 1;

/// The nearest point of the mesh within `maxDistance` (a sphere) of `point`, on polygons whose area type
/// is in `areaMask`; nothing when none is that close, or there is no mesh.
std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance, int areaMask = AllAreas);

/// Builds the mesh now from the enabled sources on active objects of the loaded scenes (from the cache
/// when the same input was built before). Agents rejoin the new mesh in the next frame.
NavMeshBuildReport Build();

/// True when the current engine has a navigation mesh.
bool Exists();

}  // namespace NavMesh

}  // namespace mm
