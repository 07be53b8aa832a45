#pragma once
// The live navigation mesh: Detour's mesh and query, and the tile cache that cuts obstacles into it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuild.h"
#include "platform/navigation/TileCacheParts.h"

namespace mm {

namespace nav {

/// One navigation mesh with its tile cache. Not copyable; owned by the navigation subsystem.
class NavMeshWorld {
public:
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    /// Sets up the mesh from built data: the layers go into the tile cache and the Detour tiles are taken
    /// as they are, or made from the layers when the data has none. Null (with `error`) on bad data.
    static std::unique_ptr<NavMeshWorld> Create(const NavMeshData& data, std::string* error);

    /// The Detour tiles as bytes (what the cache stores beside the layers).
    std::vector<std::string> MeshTiles() const;
    /// Number of polygons over all tiles.
    int PolygonCount() const;

    /// The nearest point of the mesh within a sphere of `maxDistance` around `point` on polygons whose
    /// area is in `areaMask` (bit n for area type n); nothing when none lies that close.
    std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance, int areaMask) const;

    /// Adds a carving box (world centre, half extents, turn about Y in radians); 0 when it cannot.
    dtObstacleRef AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians);
    /// Adds a carving upright cylinder standing on `base`; 0 when it cannot.
    dtObstacleRef AddCylinder(const Vector3& base, float radius, float height);
    /// Removes an obstacle (the ground comes back at the next update).
    void RemoveObstacle(dtObstacleRef ref);
    /// Re-cuts the tiles that obstacles changed, at most `maxTiles` of them; true when all are done.
    bool UpdateObstacles(int maxTiles);

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const NavigationConfig& config() const { return config_; }

private:
    NavMeshWorld() = default;
    dtObstacleRef Add(const std::function<dtStatus(dtObstacleRef*)>& add);

    NavigationConfig config_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtTileCache* cache_ = nullptr;
    std::unique_ptr<dtTileCacheAlloc> alloc_;
    std::unique_ptr<RunLengthCompressor> comp_;
    std::unique_ptr<AreaToFlags> process_;
};

/// The query filter for an area mask (bit n: area type n).
dtQueryFilter FilterFor(int areaMask);

}  // namespace nav
}  // namespace mm
