#include "platform/navigation/NavMeshCheck.h"

#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "platform/navigation/TileCacheParts.h"

namespace mm::nav {
namespace {

// A tile's arrays follow its header in this order, each padded to 4 bytes (as Detour lays them out).
constexpr uint64_t Align4(uint64_t n) {
    return (n + 3) & ~uint64_t{3};
}

// No tile of ours comes near these; they keep the size sums far from overflow.
constexpr int kMaxCount = 1 << 20;

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

bool InGrid(int x, int z, int layer, const NavMeshData& d) {
    return x >= 0 && x < d.tilesX && z >= 0 && z < d.tilesZ && layer >= 0 && layer < d.maxLayers;
}

template <class T>
T Read(std::string_view bytes, uint64_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

// Neighbour offsets of the four directions of a voxel layer's connections (as Recast numbers them).
constexpr int kDirX[4] = {-1, 0, 1, 0};
constexpr int kDirZ[4] = {0, 1, 0, -1};

// The tile cache keeps this many neighbours of a region, in a fixed array that it fills without looking.
constexpr int kMaxRegionNeighbours = 16;

// The most neighbours one region of the grid gets when the tile cache parts it into regions, or -1 when
// the grid has more regions than it numbers (it then gives up on the layer, which is safe). Cells are
// parted as the tile cache does: row by row into runs of cells of one area within `climb` of each other,
// a run taking the region below when that region has no other run in the row, and the regions'
// neighbours gathered along -z, where a repeat of the last one listed is not listed again.
int MostRegionNeighbours(const unsigned char* heights, const unsigned char* areas, int w, int d, int climb) {
    auto linked = [&](int a, int b) { return areas[a] == areas[b] && std::abs(heights[a] - heights[b]) <= climb; };
    constexpr unsigned char kNone = 0xff;
    struct Run {
        unsigned char below = kNone;  // the one region under the run, kNone if none or several
        int cellsOnIt = 0;            // cells of the run that stand on it
        unsigned char region = 0;
    };
    std::vector<unsigned char> regions(static_cast<size_t>(w) * d, kNone);
    std::vector<Run> runs(static_cast<size_t>(w));
    int regionCount = 0;
    for (int z = 0; z < d; ++z) {
        int onRegion[256] = {};  // cells of this row that stand on each region
        int runCount = 0;
        for (int x = 0; x < w; ++x) {
            const int i = x + z * w;
            if (areas[i] == DT_TILECACHE_NULL_AREA) continue;
            int run = kNone;
            if (x > 0 && linked(i, i - 1) && regions[i - 1] != kNone) run = regions[i - 1];
            if (run == kNone) {
                run = runCount++;
                runs[run] = Run{};
            }
            if (z > 0 && linked(i, i - w) && regions[i - w] != kNone) {
                const unsigned char below = regions[i - w];
                if (runs[run].cellsOnIt == 0) runs[run].below = below;
                if (runs[run].below == below) {
                    ++runs[run].cellsOnIt;
                    ++onRegion[below];
                } else {
                    runs[run].below = kNone;
                }
            }
            regions[i] = static_cast<unsigned char>(run);
        }
        for (int r = 0; r < runCount; ++r) {
            if (runs[r].below != kNone && onRegion[runs[r].below] == runs[r].cellsOnIt) {
                runs[r].region = runs[r].below;
            } else {
                if (regionCount == 255) return -1;
                runs[r].region = static_cast<unsigned char>(regionCount++);
            }
        }
        for (int x = 0; x < w; ++x)
            if (unsigned char& r = regions[x + z * w]; r != kNone) r = runs[r].region;
    }
    std::vector<int> listed(static_cast<size_t>(regionCount), 0), last(static_cast<size_t>(regionCount), -1);
    auto list = [&](int region, int neighbour) {
        if (listed[region] > 0 && last[region] == neighbour) return;
        last[region] = neighbour;
        ++listed[region];
    };
    for (int z = 1; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            const int i = x + z * w;
            const int r = regions[i], below = regions[i - w];
            if (r == kNone || below == kNone || r == below || !linked(i, i - w)) continue;
            list(r, below);
            list(below, r);
        }
    int most = 0;
    for (int n : listed) most = std::max(most, n);
    return most;
}

}  // namespace

std::string CheckMeshTile(std::string_view tile, const NavMeshData& data, int maxPolys) {
    if (tile.size() < sizeof(dtMeshHeader)) return "a mesh tile is shorter than its header";
    const dtMeshHeader h = Read<dtMeshHeader>(tile, 0);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "a mesh tile is not a Detour tile of this version";
    if (!InGrid(h.x, h.y, h.layer, data)) return "a mesh tile lies outside the grid";
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
        if (n < 0 || n > kMaxCount) return "a mesh tile has a count out of range";
    // Detour writes the end of the link list without looking, and indexes vertices with 16 bits.
    if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1)
        return "a mesh tile has no polygons, vertices or links";
    if (h.vertCount > 0xffff || h.polyCount > maxPolys) return "a mesh tile has more vertices or polygons than fit";
    // Our meshes have no off-mesh connections: every polygon is ground and has its detail mesh.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount)
        return "a mesh tile's polygon counts do not match";
    if (!Finite(&h.walkableHeight, 3) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
        h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] || h.bmin[2] > h.bmax[2])
        return "a mesh tile has bad bounds";

    const uint64_t headerSize = Align4(sizeof(dtMeshHeader));
    const uint64_t vertsAt = headerSize;
    const uint64_t polysAt = vertsAt + Align4(sizeof(float) * 3 * uint64_t(h.vertCount));
    const uint64_t linksAt = polysAt + Align4(sizeof(dtPoly) * uint64_t(h.polyCount));
    const uint64_t detailMeshesAt = linksAt + Align4(sizeof(dtLink) * uint64_t(h.maxLinkCount));
    const uint64_t detailVertsAt = detailMeshesAt + Align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
    const uint64_t detailTrisAt = detailVertsAt + Align4(sizeof(float) * 3 * uint64_t(h.detailVertCount));
    const uint64_t bvAt = detailTrisAt + Align4(4 * uint64_t(h.detailTriCount));
    const uint64_t offMeshAt = bvAt + Align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
    const uint64_t end = offMeshAt + Align4(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount));
    if (end != tile.size()) return "a mesh tile's size does not match its counts";

    for (int i = 0; i < h.vertCount * 3; ++i) {
        const float f = Read<float>(tile, vertsAt + 4 * uint64_t(i));
        if (!std::isfinite(f)) return "a mesh tile has a vertex that is not a number";
    }
    for (int i = 0; i < h.detailVertCount * 3; ++i) {
        const float f = Read<float>(tile, detailVertsAt + 4 * uint64_t(i));
        if (!std::isfinite(f)) return "a mesh tile has a detail vertex that is not a number";
    }
    for (int p = 0; p < h.polyCount; ++p) {
        const dtPoly poly = Read<dtPoly>(tile, polysAt + sizeof(dtPoly) * uint64_t(p));
        if (poly.getType() != DT_POLYTYPE_GROUND) return "a mesh tile has a polygon of an unknown kind";
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return "a mesh tile has a polygon with a bad corner count";
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return "a mesh tile has a polygon corner out of range";
            const unsigned short nei = poly.neis[k];
            if (nei & DT_EXT_LINK) {
                // A link to the next tile: the side it leaves by, 0..7.
                if ((nei & 0x7f00) != 0 || (nei & 0xff) > 7) return "a mesh tile has an edge to an unknown side";
            } else if (nei != 0 && nei - 1 >= h.polyCount) {
                return "a mesh tile has a neighbour polygon out of range";
            }
        }
        const dtPolyDetail d = Read<dtPolyDetail>(tile, detailMeshesAt + sizeof(dtPolyDetail) * uint64_t(p));
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return "a mesh tile has a detail mesh out of range";
        for (int t = 0; t < d.triCount; ++t) {
            const uint64_t at = detailTrisAt + 4 * (uint64_t(d.triBase) + t);
            for (int k = 0; k < 3; ++k)
                if (static_cast<unsigned char>(tile[at + k]) >= poly.vertCount + d.vertCount)
                    return "a mesh tile has a detail triangle corner out of range";
        }
    }
    // The tree is walked front to back: a leaf names a polygon, an inner node skips its subtree.
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const dtBVNode node = Read<dtBVNode>(tile, bvAt + sizeof(dtBVNode) * uint64_t(n));
        if (node.i >= 0) {
            if (node.i >= h.polyCount) return "a mesh tile's search tree names a polygon out of range";
        } else if (node.i == INT32_MIN || -int64_t(node.i) > int64_t(h.bvNodeCount) - n) {
            return "a mesh tile's search tree skips out of range";
        }
    }
    return {};
}

std::string CheckLayer(std::string_view layer, const NavMeshData& data) {
    const size_t headerSize = Align4(sizeof(dtTileCacheLayerHeader));
    if (layer.size() < headerSize) return "a voxel layer is shorter than its header";
    const dtTileCacheLayerHeader h = Read<dtTileCacheLayerHeader>(layer, 0);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION)
        return "a voxel layer is not a layer of this version";
    if (!InGrid(h.tx, h.ty, h.tlayer, data)) return "a voxel layer lies outside the grid";
    if (h.width < 1 || h.height < 1 || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy || h.maxy >= h.height ||
        h.hmin > h.hmax)
        return "a voxel layer has a bad size";
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] ||
        h.bmin[2] > h.bmax[2])
        return "a voxel layer has bad bounds";

    // The grid (heights, areas, connections) must unpack to exactly its size.
    const int w = h.width, d = h.height, cells = w * d;
    std::vector<unsigned char> grid(static_cast<size_t>(cells) * 3);
    RunLengthCompressor rle;
    int unpacked = 0;
    const auto* packed = reinterpret_cast<const unsigned char*>(layer.data()) + headerSize;
    const int packedSize = static_cast<int>(layer.size() - headerSize);
    if (packedSize % 2 != 0 || dtStatusFailed(rle.decompress(packed, packedSize, grid.data(), cells * 3, &unpacked)) ||
        unpacked != cells * 3)
        return "a voxel layer's grid does not unpack to its size";
    // The tile cache follows a connection without looking where it leads: each must stay in the grid.
    const unsigned char* cons = grid.data() + 2 * cells;
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            for (int dir = 0; dir < 4; ++dir) {
                if (!(cons[x + z * w] & (1 << dir))) continue;
                const int nx = x + kDirX[dir], nz = z + kDirZ[dir];
                if (nx < 0 || nz < 0 || nx >= w || nz >= d) return "a voxel layer connects a cell to outside its grid";
            }
    // The regions come from heights and areas alone (connections play no part), with the step the mesh
    // is built for as the tile cache measures it in voxels.
    const float climb = data.config.agentClimb / data.config.cellHeight;
    const int climbVoxels = std::isfinite(climb) && climb > 0 ? static_cast<int>(std::min(climb, 1024.0f)) : 0;
    if (MostRegionNeighbours(grid.data(), grid.data() + cells, w, d, climbVoxels) > kMaxRegionNeighbours)
        return "a voxel layer has a region with more neighbours than the tile cache keeps";
    return {};
}

std::string CheckNavMeshTiles(const NavMeshData& data, int maxPolys) {
    std::set<std::tuple<int, int, int>> places;
    for (const std::string& layer : data.layers) {
        if (std::string why = CheckLayer(layer, data); !why.empty()) return why;
        const dtTileCacheLayerHeader h = Read<dtTileCacheLayerHeader>(layer, 0);
        if (!places.insert({h.tx, h.ty, h.tlayer}).second) return "two voxel layers lie at one place";
    }
    places.clear();
    for (const std::string& tile : data.meshTiles) {
        if (std::string why = CheckMeshTile(tile, data, maxPolys); !why.empty()) return why;
        const dtMeshHeader h = Read<dtMeshHeader>(tile, 0);
        if (!places.insert({h.x, h.y, h.layer}).second) return "two mesh tiles lie at one place";
    }
    return {};
}

}  // namespace mm::nav
