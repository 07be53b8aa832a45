/*
 * Loads navigation data into a Detour mesh, query and tile cache, then answers nearest-point
 * queries and cuts obstacles into the mesh. Create checks the data, gives mesh and cache the same
 * grid, fills the cache with voxel layers, and takes the mesh from ready tiles or builds it from
 * those layers. Obstacle calls queue requests on the cache, and UpdateObstacles rebuilds the
 * affected tiles in the mesh that queries read. A change is therefore fully visible only once
 * UpdateObstacles has returned true.
 */
#include "platform/navigation/NavMeshWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/navigation/NavMeshCheck.h"

namespace mm::nav {
namespace {

// Rounds up to a power of two (240 gives 256); anything below 2 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

// Detour releases tile data with dtFree, so the copy must come from dtAlloc. The caller owns it
// until an addTile call succeeds; null means out of memory.
unsigned char* CopyBytes(const std::string& s) {
    auto* p = static_cast<unsigned char*>(dtAlloc(static_cast<int>(s.size()), DT_ALLOC_PERM));
    if (p) std::memcpy(p, s.data(), s.size());
    return p;
}

/// Keeps the nearest point (true 3D distance) over the polygons a box query streams in.
class NearestInSphere : public dtPolyQuery {
public:
    // Keeps the `center` pointer, not a copy, so the array must outlive the query.
    NearestInSphere(const dtNavMeshQuery& q, const float* center, float maxDistance)
        : query_(q), center_(center), best_(maxDistance * maxDistance) {}
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float p[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, p, nullptr))) continue;
            const float d = dtVdistSqr(p, center_);
            // The query's box reaches past the sphere at its corners: with a limit of 5, a point
            // at offset (4, 0, 4) has squared distance 32 and fails against 25. Equality passes,
            // so a limit of 0 still finds a point exactly at the centre.
            if (d <= best_) {
                best_ = d;
                ref = refs[i];
                area = polys[i]->getArea();
                dtVcopy(point, p);
            }
        }
        (void)tile;
    }
    dtPolyRef ref = 0;
    int area = 0;
    float point[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& query_;
    const float* center_;
    float best_;
};

}  // namespace

// A polygon passes when its flags share at least one bit with the low 16 bits of the mask; nothing
// is excluded, so a mask of 0 matches no polygon.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

// The cache holds raw pointers to the allocator, compressor and mesh process; those are members,
// so they are destroyed only after this body has freed the cache.
NavMeshWorld::~NavMeshWorld() {
    dtFreeTileCache(cache_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshWorld> NavMeshWorld::Create(const NavMeshData& data, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<NavMeshWorld> {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<NavMeshWorld> w(new NavMeshWorld());
    const NavigationConfig& c = data.config;
    w->config_ = c;
    // Each layer of a tile takes a slot of its own: 10 by 8 tiles with up to 3 layers need 240. An
    // empty grid still gets one.
    const int gridTiles = std::max(1, data.tilesX * data.tilesZ * data.maxLayers);

    dtTileCacheParams tcp{};
    std::memcpy(tcp.orig, data.origin, sizeof(tcp.orig));
    tcp.cs = c.cellSize;
    tcp.ch = c.cellHeight;
    tcp.width = c.tileSize;
    tcp.height = c.tileSize;
    tcp.walkableHeight = c.agentHeight;
    tcp.walkableRadius = c.agentRadius;
    tcp.walkableClimb = c.agentClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = gridTiles;
    tcp.maxObstacles = c.maxObstacles;

    dtNavMeshParams nmp{};
    std::memcpy(nmp.orig, data.origin, sizeof(nmp.orig));
    // The mesh wants tile sizes in world units, while the cache above takes them in cells: 64
    // cells of 0.25 make 16.
    nmp.tileWidth = c.tileSize * c.cellSize;
    nmp.tileHeight = c.tileSize * c.cellSize;
    nmp.maxTiles = NextPow2(gridTiles);
    const int tileBits = Log2(nmp.maxTiles);
    if (tileBits > 14) return fail("the level needs more navigation tiles than fit (raise tileSize)");
    // Tile and polygon indices share 22 bits of a 32-bit reference, leaving 10 for the salt that
    // tells stale references apart. 240 slots round up to 256, which is 8 bits, so a tile may have
    // 1 << 14 = 16384 polygons; the limit of 14 tile bits still leaves 256.
    nmp.maxPolys = 1 << (22 - tileBits);

    // Detour trusts tiles blindly: whatever came from a file is checked before it gets them.
    if (std::string why = CheckNavMeshTiles(data, nmp.maxPolys); !why.empty()) return fail(why);

    w->alloc_ = std::make_unique<dtTileCacheAlloc>();
    w->comp_ = std::make_unique<RunLengthCompressor>();
    w->process_ = std::make_unique<AreaToFlags>();
    w->mesh_ = dtAllocNavMesh();
    w->query_ = dtAllocNavMeshQuery();
    w->cache_ = dtAllocTileCache();
    if (!w->mesh_ || !w->query_ || !w->cache_) return fail("out of memory");
    if (dtStatusFailed(w->mesh_->init(&nmp))) return fail("the navigation mesh cannot be set up");
    if (dtStatusFailed(w->cache_->init(&tcp, w->alloc_.get(), w->comp_.get(), w->process_.get())))
        return fail("the tile cache cannot be set up");
    if (dtStatusFailed(w->query_->init(w->mesh_, 4096))) return fail("the navigation query cannot be set up");

    // Layers go in even when ready mesh tiles follow, because carving an obstacle rebuilds its
    // tiles from them.
    for (const std::string& layer : data.layers) {
        if (layer.size() < sizeof(dtTileCacheLayerHeader)) return fail("a voxel layer is too short");
        unsigned char* bytes = CopyBytes(layer);
        if (!bytes) return fail("out of memory");
        if (dtStatusFailed(
                w->cache_->addTile(bytes, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            // The cache takes ownership only when addTile succeeds, so a refused copy is freed
            // here.
            dtFree(bytes);
            return fail("a voxel layer does not fit the grid");
        }
    }
    if (data.meshTiles.empty()) {
        for (int tz = 0; tz < data.tilesZ; ++tz)
            for (int tx = 0; tx < data.tilesX; ++tx) w->cache_->buildNavMeshTilesAt(tx, tz, w->mesh_);
    } else {
        for (const std::string& tile : data.meshTiles) {
            if (tile.size() < sizeof(dtMeshHeader)) return fail("a mesh tile is too short");
            unsigned char* bytes = CopyBytes(tile);
            if (!bytes) return fail("out of memory");
            if (dtStatusFailed(
                    w->mesh_->addTile(bytes, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(bytes);
                return fail("a mesh tile does not fit the grid");
            }
        }
    }
    return w;
}

// Copies the tiles as they are now, with any holes already carved; for tiles without obstacles,
// call it before adding any. Slots not in use have no header and are skipped.
std::vector<std::string> NavMeshWorld::MeshTiles() const {
    std::vector<std::string> out;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header && t->data && t->dataSize > 0)
            out.emplace_back(reinterpret_cast<const char*>(t->data), static_cast<size_t>(t->dataSize));
    }
    return out;
}

int NavMeshWorld::PolygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

std::optional<NavMeshHit> NavMeshWorld::SamplePosition(const Vector3& point, float maxDistance, int areaMask) const {
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return std::nullopt;
    const float center[3] = {point.x, point.y, point.z};
    const float half[3] = {maxDistance, maxDistance, maxDistance};
    const dtQueryFilter filter = FilterFor(areaMask);
    NearestInSphere nearest(*query_, center, maxDistance);
    query_->queryPolygons(center, half, &filter, &nearest);
    if (!nearest.ref) return std::nullopt;
    NavMeshHit hit;
    hit.position = Vector3(nearest.point[0], nearest.point[1], nearest.point[2]);
    hit.distance = Vector3::Distance(hit.position, point);
    hit.area = nearest.area;
    return hit;
}

// Returns 0 on failure. Only a full request queue is worth a second try; other failures, such as
// no free obstacle slot, are returned at once.
dtObstacleRef NavMeshWorld::Add(const std::function<dtStatus(dtObstacleRef*)>& add) {
    dtObstacleRef ref = 0;
    dtStatus s = add(&ref);
    // The request queue is short: drain it and try once more.
    if (dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) {
        cache_->update(0, mesh_);
        s = add(&ref);
    }
    return dtStatusFailed(s) ? 0 : ref;
}

// Only the horizontal extents grow: half extents (2, 1, 3) with an agent radius of 0.5 become
// (2.5, 1, 3.5).
dtObstacleRef NavMeshWorld::AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians) {
    const float r = config_.agentRadius;  // keep agents' centres a radius away, as from walls
    const float c[3] = {center.x, center.y, center.z};
    const float h[3] = {halfExtents.x + r, halfExtents.y, halfExtents.z + r};
    return Add([&](dtObstacleRef* ref) { return cache_->addBoxObstacle(c, h, yRadians, ref); });
}

// `base` is the centre of the bottom face, not of the cylinder: one of height 2 centred at y = 1
// has its base at y = 0.
dtObstacleRef NavMeshWorld::AddCylinder(const Vector3& base, float radius, float height) {
    const float p[3] = {base.x, base.y, base.z};
    return Add([&](dtObstacleRef* ref) { return cache_->addObstacle(p, radius + config_.agentRadius, height, ref); });
}

void NavMeshWorld::RemoveObstacle(dtObstacleRef ref) {
    // Add returns 0 when it fails, so that result can be passed here without a check.
    if (!ref) return;
    if (dtStatusFailed(cache_->removeObstacle(ref))) {
        cache_->update(0, mesh_);
        cache_->removeObstacle(ref);
    }
}

// Each cache update rebuilds at most one tile, so `maxTiles` bounds the work of a call; false
// means call again later. With `maxTiles` 0 nothing runs and the result is false even if no work
// is waiting.
bool NavMeshWorld::UpdateObstacles(int maxTiles) {
    bool upToDate = false;
    for (int i = 0; i < maxTiles && !upToDate; ++i) cache_->update(0, mesh_, &upToDate);
    return upToDate;
}

}  // namespace mm::nav
