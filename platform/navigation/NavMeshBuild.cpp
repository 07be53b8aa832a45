/*
 * Turns navigation sources into compressed tile-cache layers and converts the result to and from a
 * checksummed byte format. CollectNavMeshInput flattens meshes and boxes into world space, and
 * NavMeshInputHash identifies that input together with the settings. BuildNavMeshData lays a tile
 * grid over the bounds and has BuildTile voxelise each tile with Recast. EncodeNavMeshData wraps
 * the data with both hashes, and DecodeNavMeshData gives it back only when version, input hash and
 * checksum agree. The hash, the file and the grid check share PutConfig, so a change to its fields
 * affects all three.
 */
#include "platform/navigation/NavMeshBuild.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/TileCacheParts.h"
#include "platform/services/Sha256.h"

namespace mm {
namespace {

// Raise when the build or the file layout changes: old cache files then stop matching.
constexpr uint32_t kFormatVersion = 1;
// Eight characters without a terminating zero, so sizeof is exactly the number of bytes written
// and compared.
constexpr char kMagic[8] = {'M', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};
// Exclusive limit: area 15 is accepted, 16 is refused by CollectNavMeshInput.
constexpr int kAreaTypes = 16;

// ---------------------------------------------------------------- input

std::string Describe(const NavMeshSource& s) {
    return "NavMeshSource on '" + s.gameObject()->name + "'";
}

// The first point overall sets both corners, so the bounds never take in whatever they held
// before. The flag is shared by all sources of one collection.
void Grow(NavMeshInput& in, const Vector3& p, bool& first) {
    if (first) {
        in.boundsMin = in.boundsMax = p;
        first = false;
    }
    in.boundsMin = Vector3::Min(in.boundsMin, p);
    in.boundsMax = Vector3::Max(in.boundsMax, p);
}

// Checks every index before it appends anything, so a refused source leaves no stray vertices or
// triangles in the input.
bool AddMesh(NavMeshInput& in, const NavMeshSource& s, uint8_t code, float minUp, bool& first) {
    const size_t n = s.vertices.size();
    if (s.triangles.size() % 3 != 0) {
        LogError(Describe(s) + ": triangles holds " + std::to_string(s.triangles.size()) +
                 " indices, not a multiple of 3; the source is left out");
        return false;
    }
    for (size_t i = 0; i < s.triangles.size(); ++i)
        if (s.triangles[i] < 0 || static_cast<size_t>(s.triangles[i]) >= n) {
            LogError(Describe(s) + ": triangles[" + std::to_string(i) + "] = " + std::to_string(s.triangles[i]) +
                     " is not one of the " + std::to_string(n) + " vertices; the source is left out");
            return false;
        }
    const Matrix4x4 m = s.transform()->localToWorldMatrix();
    // The vertex array is flat, three floats to a vertex, and shared by all meshes. With 12 floats
    // already in it the base is 4, and this source's index 2 is stored as 6.
    const int base = static_cast<int>(in.vertices.size() / 3);
    std::vector<Vector3> world(n);
    for (size_t i = 0; i < n; ++i) {
        world[i] = m.MultiplyPoint3x4(s.vertices[i]);
        in.vertices.insert(in.vertices.end(), {world[i].x, world[i].y, world[i].z});
        Grow(in, world[i], first);
    }
    for (size_t t = 0; t < s.triangles.size(); t += 3) {
        const Vector3& a = world[s.triangles[t]];
        const Vector3& b = world[s.triangles[t + 1]];
        const Vector3& c = world[s.triangles[t + 2]];
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        // Comparing normal.y with minUp * len avoids dividing by the length, and a triangle
        // without area fails the length test. For a 45 degree limit minUp is about 0.707; a 60
        // degree slope has normal.y / len = 0.5 and is too steep.
        const float len = normal.magnitude();
        // Either winding counts as floor: content meshes come from tools with either convention.
        const bool flat = len > 1e-12f && std::fabs(normal.y) >= minUp * len;
        for (int k = 0; k < 3; ++k) in.triangles.push_back(base + s.triangles[t + k]);
        // Area 0 is Recast's null area: a steep triangle still goes in as solid geometry that
        // blocks, but cannot be walked on.
        in.triAreas.push_back(flat ? code : 0);
    }
    return true;
}

// Stores the box as centre, rotation and half sides instead of triangles, so that RasterizeBox can
// fill its inside.
bool AddBox(NavMeshInput& in, const NavMeshSource& s, uint8_t code, bool& first) {
    if (s.size.x < 0 || s.size.y < 0 || s.size.z < 0) {
        LogError(Describe(s) + ": size has a negative side; the source is left out");
        return false;
    }
    const Transform& t = *s.transform();
    const Vector3 scale = t.lossyScale();
    NavMeshInput::Box box;
    box.center = t.TransformPoint(s.center);
    box.rotation = t.rotation();
    // A mirrored scale gives the same box, hence the absolute values: size (2, 1, 4) with scale
    // (-1, 2, 1) gives half sides (1, 1, 2).
    box.halfExtents =
        Vector3(std::fabs(s.size.x * scale.x), std::fabs(s.size.y * scale.y), std::fabs(s.size.z * scale.z)) * 0.5f;
    box.area = code;
    // Each bit of the corner number picks the sign on one axis: corner 5 is binary 101, so +x, -y,
    // +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local((corner & 1) ? box.halfExtents.x : -box.halfExtents.x,
                            (corner & 2) ? box.halfExtents.y : -box.halfExtents.y,
                            (corner & 4) ? box.halfExtents.z : -box.halfExtents.z);
        Grow(in, box.center + box.rotation * local, first);
    }
    in.boxes.push_back(box);
    return true;
}

// ---------------------------------------------------------------- voxels

/// A solid box rasterised column by column: the vertical line through each cell centre is clipped to the
/// box, so a box is solid inside (no floor is found under a roof) and its top is walkable when flat enough.
void RasterizeBox(rcContext* ctx, rcHeightfield& hf, const NavMeshInput::Box& box, float minUp, int mergeClimb) {
    const Quaternion inv = Quaternion::Inverse(box.rotation);
    // The world's up direction as the box sees it. Rotation keeps its length at 1, so distances
    // along the line are still world heights.
    const Vector3 dir = inv * Vector3::up();
    Vector3 lo = box.center, hi = box.center;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local((corner & 1) ? box.halfExtents.x : -box.halfExtents.x,
                            (corner & 2) ? box.halfExtents.y : -box.halfExtents.y,
                            (corner & 4) ? box.halfExtents.z : -box.halfExtents.z);
        const Vector3 p = box.center + box.rotation * local;
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Cells outside the field are cut off here; a box that misses the tile altogether gets an
    // empty range and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
    const float he[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The line starts at world height 0, which makes tmin and tmax below world y values
            // directly, without adding a start height.
            const Vector3 p(hf.bmin[0] + (x + 0.5f) * hf.cs, 0, hf.bmin[2] + (z + 0.5f) * hf.cs);
            const Vector3 o = inv * (p - box.center);
            const float oo[3] = {o.x, o.y, o.z};
            // Clips the line against the box's three pairs of faces. What remains between the
            // latest entry and the earliest exit lies inside the box.
            float tmin = -1e30f, tmax = 1e30f;
            int exitAxis = 1;
            float exitSign = 1;
            bool hit = true;
            for (int a = 0; a < 3 && hit; ++a) {
                // The line runs parallel to this pair of faces: it is between them all the way or
                // misses the box, and dividing by d would blow up.
                if (std::fabs(d[a]) < 1e-9f) {
                    hit = std::fabs(oo[a]) <= he[a];
                    continue;
                }
                float t0 = (-he[a] - oo[a]) / d[a], t1 = (he[a] - oo[a]) / d[a];
                if (t0 > t1) std::swap(t0, t1);
                tmin = std::max(tmin, t0);
                // Remembers the face with the earliest exit, since that is the one on top in this
                // column. A line heading towards + on that axis leaves through the + face, so the
                // sign gives the outward normal.
                if (t1 < tmax) {
                    tmax = t1;
                    exitAxis = a;
                    exitSign = d[a] > 0 ? 1.0f : -1.0f;
                }
                hit = tmin <= tmax;
            }
            if (!hit) continue;
            Vector3 n(0, 0, 0);
            (exitAxis == 0 ? n.x : exitAxis == 1 ? n.y : n.z) = exitSign;
            // The y part of the unit normal in world space is the cosine of the face's slope, the
            // same measure as minUp.
            const float up = (box.rotation * n).y;
            const float ich = 1.0f / hf.ch;
            // Rounds outwards so the span covers the whole box: with ch 0.2, heights 0.5 to 1.1
            // above the field's floor become voxels 2 to 6. The clamp keeps both ends within what
            // a Recast span can store.
            const int smin = std::clamp(static_cast<int>(std::floor((tmin - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
            int smax = std::clamp(static_cast<int>(std::ceil((tmax - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
            // A box without thickness still gets one voxel: 5 to 5 becomes 5 to 6. Only at the
            // very top of the range is there no room for it, and the column is skipped.
            if (smax <= smin) smax = std::min(smin + 1, static_cast<int>(RC_SPAN_MAX_HEIGHT));
            if (smax <= smin) continue;
            const unsigned char area = up >= minUp ? box.area : RC_NULL_AREA;
            rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                      mergeClimb);
        }
}

struct RecastParams {
    float cs, ch;
    int walkableHeight, walkableClimb, walkableRadius, border, tileSize;
    float minUp;
};

// Converts metres to voxels and rounds against the agent: height and radius up, climb down. A
// radius of 0.5 with 0.2 cells gives 3 cells, and a climb of 0.5 with 0.2 high voxels gives 2.
RecastParams ParamsFor(const NavigationConfig& c) {
    RecastParams p;
    p.cs = c.cellSize;
    p.ch = c.cellHeight;
    p.walkableHeight = static_cast<int>(std::ceil(c.agentHeight / c.cellHeight));
    p.walkableClimb = static_cast<int>(std::floor(c.agentClimb / c.cellHeight));
    p.walkableRadius = static_cast<int>(std::ceil(c.agentRadius / c.cellSize));
    // The border must be wider than the erosion radius, so that erosion near a tile's edge sees
    // the geometry beyond it; a radius of 3 cells gives a border of 6.
    p.border = p.walkableRadius + 3;
    p.tileSize = c.tileSize;
    p.minUp = std::cos(c.agentSlope * Mathf::Deg2Rad);
    return p;
}

// One overload for each Recast type, so the same deleter serves all three smart pointers in
// BuildTile.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

/// The layers of one tile, compressed; appends to `out` and returns how many.
int BuildTile(rcContext& ctx, const NavMeshInput& in, const RecastParams& p, const float* origin, float ymin,
              float ymax, int tx, int tz, const std::vector<int>& tris, std::vector<std::string>& out) {
    const float tileWorld = p.tileSize * p.cs;
    // The field reaches one border past the tile on each side in x and z, so neighbouring fields
    // overlap. The size in cells below must match these bounds: 48 cells with a border of 6 make
    // 60.
    float bmin[3] = {origin[0] + tx * tileWorld - p.border * p.cs, ymin, origin[2] + tz * tileWorld - p.border * p.cs};
    float bmax[3] = {origin[0] + (tx + 1) * tileWorld + p.border * p.cs, ymax,
                     origin[2] + (tz + 1) * tileWorld + p.border * p.cs};
    const int size = p.tileSize + p.border * 2;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    // A failed Recast step returns 0, which the caller cannot tell from a tile without any layers.
    if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, p.cs, p.ch)) return 0;
    if (!tris.empty()) {
        std::vector<int> sel;
        std::vector<unsigned char> areas;
        sel.reserve(tris.size() * 3);
        for (int t : tris) {
            // The copied indices still refer to the whole vertex array, which is why all vertices
            // are passed along with only this tile's triangles.
            sel.insert(sel.end(), in.triangles.begin() + t * 3, in.triangles.begin() + t * 3 + 3);
            areas.push_back(in.triAreas[t]);
        }
        rcRasterizeTriangles(&ctx, in.vertices.data(), static_cast<int>(in.vertices.size() / 3), sel.data(),
                             areas.data(), static_cast<int>(areas.size()), *hf, p.walkableClimb);
    }
    // Boxes are not sorted by tile: each one is offered to every tile, and RasterizeBox limits
    // itself to the cells it covers.
    for (const NavMeshInput::Box& box : in.boxes) RasterizeBox(&ctx, *hf, box, p.minUp, p.walkableClimb);

    // This filter must come first: it makes low steps walkable again, and run later it would undo
    // what the ledge and head-room filters removed.
    rcFilterLowHangingWalkableObstacles(&ctx, p.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, p.walkableHeight, p.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, p.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, HeightfieldDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, p.walkableHeight, p.walkableClimb, *hf, *chf)) return 0;
    // The compact field holds what the later steps need, so the larger one is freed before more
    // memory is taken.
    hf.reset();
    // Pulls walkable ground back from walls and edges by the agent's radius, so that paths can
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, p.walkableRadius, *chf)) return 0;
    std::unique_ptr<rcHeightfieldLayerSet, HeightfieldDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, p.border, p.walkableHeight, *lset)) return 0;

    nav::RunLengthCompressor comp;
    int count = 0;
    // The cap keeps the layer count within the 255 that DecodeNavMeshData accepts.
    for (int i = 0; i < lset->nlayers && i < 255; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header;
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Tile coordinates are two-dimensional here: the header's y is the world's z, and the same
        // goes for miny and maxy.
        header.ty = tz;
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
        std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        // A layer that cannot be built is left out and not counted; the others of the tile still
        // go in.
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize)))
            continue;
        out.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(dataSize));
        // The buffer was allocated by Detour, so it must be released with Detour's own function
        // once its bytes are copied.
        dtFree(data);
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------- bytes

class Writer {
public:
    std::string bytes;
    // Copies the value's memory as it is, in the machine's byte order. Pass plain scalars one by
    // one: a struct would bring its padding bytes, whose content is not fixed, into hashes and
    // files.
    template <class T>
    void Put(const T& v) {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void PutBlob(const std::string& s) {
        Put(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
};

// Reads back what Writer wrote, in the same order and with the same types. The position never
// passes the end, so the remaining size in the checks cannot wrap below zero.
class Reader {
public:
    explicit Reader(std::string_view b) : bytes_(b) {}
    template <class T>
    bool Get(T& v) {
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool GetBlob(std::string& s) {
        uint32_t n = 0;
        // The length is compared with the bytes that are left before anything is copied. On
        // failure the position may already be past the length, so a caller has to give up, not
        // retry.
        if (!Get(n) || bytes_.size() - pos_ < n) return false;
        s.assign(bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Order and types must match GetConfig field by field, or every later value in the file is read
// from the wrong place.
void PutConfig(Writer& w, const NavigationConfig& c) {
    w.Put(c.agentRadius);
    w.Put(c.agentHeight);
    w.Put(c.agentClimb);
    w.Put(c.agentSlope);
    w.Put(c.cellSize);
    w.Put(c.cellHeight);
    w.Put(c.tileSize);
    w.Put(c.maxObstacles);
    w.Put(c.maxAgents);
    w.Put(c.maxAgentRadius);
}

bool GetConfig(Reader& r, NavigationConfig& c) {
    return r.Get(c.agentRadius) && r.Get(c.agentHeight) && r.Get(c.agentClimb) && r.Get(c.agentSlope) &&
           r.Get(c.cellSize) && r.Get(c.cellHeight) && r.Get(c.tileSize) && r.Get(c.maxObstacles) &&
           r.Get(c.maxAgents) && r.Get(c.maxAgentRadius);
}

// Two digits make one byte, so "0aff" gives the bytes 10 and 255, and the 64 digits of a SHA-256
// give 32. An odd last digit is dropped; text that is not hexadecimal makes std::stoi throw.
std::string HexToBytes(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

}  // namespace

// Sources are appended in the order given, and the hash covers that order: the same sources in
// another order give another hash. The pointers must not be null.
NavMeshInput CollectNavMeshInput(const std::vector<NavMeshSource*>& sources, const NavigationConfig& config) {
    NavMeshInput in;
    bool first = true;
    const float minUp = std::cos(config.agentSlope * Mathf::Deg2Rad);
    for (const NavMeshSource* s : sources) {
        if (s->area < 0 || s->area >= kAreaTypes) {
            LogError(Describe(*s) + ": area " + std::to_string(s->area) +
                     " is not from 0 to 15; the source is left out");
            continue;
        }
        const uint8_t code = nav::AreaCode(s->area);
        // The results can be ignored: a refused source has logged its reason and added nothing.
        if (s->shape == NavMeshSourceShape::Mesh)
            AddMesh(in, *s, code, minUp, first);
        else
            AddBox(in, *s, code, first);
    }
    return in;
}

// Counts go in before the arrays, so bytes cannot shift from one array to the next and give the
// same hash. The areas need no count of their own, as there is one to a triangle.
std::string NavMeshInputHash(const NavMeshInput& in, const NavigationConfig& config) {
    Writer w;
    w.Put(kFormatVersion);
    PutConfig(w, config);
    w.Put(static_cast<uint64_t>(in.vertices.size()));
    w.bytes.append(reinterpret_cast<const char*>(in.vertices.data()), in.vertices.size() * sizeof(float));
    w.Put(static_cast<uint64_t>(in.triangles.size()));
    w.bytes.append(reinterpret_cast<const char*>(in.triangles.data()), in.triangles.size() * sizeof(int));
    w.bytes.append(reinterpret_cast<const char*>(in.triAreas.data()), in.triAreas.size());
    w.Put(static_cast<uint64_t>(in.boxes.size()));
    for (const NavMeshInput::Box& b : in.boxes) {
        for (float f : {b.center.x, b.center.y, b.center.z, b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w,
                        b.halfExtents.x, b.halfExtents.y, b.halfExtents.z})
            w.Put(f);
        w.Put(b.area);
    }
    return Sha256Hex(w.bytes);
}

// Rounds the tile count up so the grid covers the bounds: 25 metres with 9.6 metre tiles (48 cells
// of 0.2) is 2.6, so 3 tiles. At least one tile is used even when the bounds have no width.
void PlaceNavMeshGrid(NavMeshData& data, const NavMeshInput& in, const NavigationConfig& config) {
    const float tileWorld = config.tileSize * config.cellSize;
    data.origin[0] = in.boundsMin.x;
    data.origin[1] = in.boundsMin.y;
    data.origin[2] = in.boundsMin.z;
    data.tilesX = std::max(1, static_cast<int>(std::ceil((in.boundsMax.x - in.boundsMin.x) / tileWorld)));
    data.tilesZ = std::max(1, static_cast<int>(std::ceil((in.boundsMax.z - in.boundsMin.z) / tileWorld)));
}

// Works the grid out again from the input and returns the reason for the first difference, or an
// empty string when all agrees. The origin can be compared bit by bit because it is copied from
// the bounds without arithmetic.
std::string CheckNavMeshGrid(const NavMeshData& data, const NavMeshInput& input, const NavigationConfig& config) {
    // The settings as bytes, as the input hash saw them.
    Writer stored, wanted;
    PutConfig(stored, data.config);
    PutConfig(wanted, config);
    if (stored.bytes != wanted.bytes) return "the file holds other build settings";
    NavMeshData grid;
    PlaceNavMeshGrid(grid, input, config);
    if (std::memcmp(grid.origin, data.origin, sizeof grid.origin) != 0 || grid.tilesX != data.tilesX ||
        grid.tilesZ != data.tilesZ)
        return "the file holds another grid";
    return {};
}

NavMeshData BuildNavMeshData(const NavMeshInput& in, const NavigationConfig& config) {
    NavMeshData data;
    data.config = config;
    // Without input the result carries only the settings and no layers, and no grid is placed.
    if (in.empty()) return data;
    const RecastParams p = ParamsFor(config);
    const float tileWorld = p.tileSize * p.cs;
    PlaceNavMeshGrid(data, in, config);
    // Head room above the highest geometry so its top can be walked on.
    const float ymin = in.boundsMin.y - p.ch;
    const float ymax = in.boundsMax.y + config.agentHeight + p.ch;

    // Triangles by tile: a triangle goes to every tile (with border) its bounds touch.
    std::vector<std::vector<int>> tileTris(static_cast<size_t>(data.tilesX) * data.tilesZ);
    const float pad = p.border * p.cs;
    for (size_t t = 0; t < in.triAreas.size(); ++t) {
        // Only x and z matter for the choice of tiles; the second element of each pair is z.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &in.vertices[static_cast<size_t>(in.triangles[t * 3 + k]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // The border is added because BuildTile voxelises that strip too. With 10 metre tiles and
        // a 1 metre border, a triangle from x 9.5 to 10.5 gives 8.5 and 11.5, so it goes to tiles
        // 0 and 1.
        const int tx0 = std::max(0, static_cast<int>(std::floor((lo[0] - pad - data.origin[0]) / tileWorld)));
        const int tx1 =
            std::min(data.tilesX - 1, static_cast<int>(std::floor((hi[0] + pad - data.origin[0]) / tileWorld)));
        const int tz0 = std::max(0, static_cast<int>(std::floor((lo[1] - pad - data.origin[2]) / tileWorld)));
        const int tz1 =
            std::min(data.tilesZ - 1, static_cast<int>(std::floor((hi[1] + pad - data.origin[2]) / tileWorld)));
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx)
                tileTris[static_cast<size_t>(tz) * data.tilesX + tx].push_back(static_cast<int>(t));
    }

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    for (int tz = 0; tz < data.tilesZ; ++tz)
        for (int tx = 0; tx < data.tilesX; ++tx) {
            const int n = BuildTile(ctx, in, p, data.origin, ymin, ymax, tx, tz,
                                    tileTris[static_cast<size_t>(tz) * data.tilesX + tx], data.layers);
            // The largest layer count of a single tile, not the total; the total is the size of
            // data.layers.
            data.maxLayers = std::max(data.maxLayers, n);
        }
    return data;
}

// The body is written first because its checksum and size stand before it in the file. The input
// hash must be 64 hexadecimal digits, as the decoder looks for the parts after it at fixed
// offsets.
std::string EncodeNavMeshData(const NavMeshData& data, const std::string& inputHash) {
    Writer body;
    PutConfig(body, data.config);
    for (float f : data.origin) body.Put(f);
    body.Put(data.tilesX);
    body.Put(data.tilesZ);
    body.Put(data.maxLayers);
    body.Put(static_cast<uint32_t>(data.layers.size()));
    for (const std::string& l : data.layers) body.PutBlob(l);
    // BuildNavMeshData does not fill these tiles; the file gets whatever they hold when the data
    // is encoded.
    body.Put(static_cast<uint32_t>(data.meshTiles.size()));
    for (const std::string& t : data.meshTiles) body.PutBlob(t);

    Writer file;
    file.bytes.append(kMagic, sizeof(kMagic));
    file.Put(kFormatVersion);
    file.bytes += HexToBytes(inputHash);
    file.bytes += HexToBytes(Sha256Hex(body.bytes));
    file.Put(static_cast<uint64_t>(body.bytes.size()));
    file.bytes += body.bytes;
    return file.bytes;
}

// Checks the header from the start of the file onwards and parses the body only once its checksum
// matches. The first check that fails sets the reason, if the caller asked for one.
std::optional<NavMeshData> DecodeNavMeshData(std::string_view bytes, const std::string& inputHash, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<NavMeshData> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Must add up to what EncodeNavMeshData writes before the body: 8 + 4 + 32 + 32 + 8 = 84
    // bytes.
    constexpr size_t kHeader = sizeof(kMagic) + sizeof(uint32_t) + 32 + 32 + sizeof(uint64_t);
    if (bytes.size() < kHeader) return fail("the file is too short");
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return fail("the file is not a navigation-mesh cache");
    Reader head(bytes.substr(sizeof(kMagic), kHeader - sizeof(kMagic)));
    uint32_t version = 0;
    head.Get(version);
    if (version != kFormatVersion) return fail("the file has another format version");
    const std::string_view storedInput = bytes.substr(sizeof(kMagic) + 4, 32);
    const std::string_view storedBody = bytes.substr(sizeof(kMagic) + 4 + 32, 32);
    uint64_t bodySize = 0;
    Reader sizeReader(bytes.substr(kHeader - sizeof(uint64_t), sizeof(uint64_t)));
    sizeReader.Get(bodySize);
    if (storedInput != HexToBytes(inputHash)) return fail("the file was made from other input");
    const std::string_view body = bytes.substr(kHeader);
    // Extra bytes after the body are refused here as well, since the sizes must be equal.
    if (body.size() != bodySize) return fail("the file is truncated");
    if (storedBody != HexToBytes(Sha256Hex(body))) return fail("the file is damaged (checksum mismatch)");

    Reader r(body);
    NavMeshData data;
    uint32_t layers = 0, tiles = 0;
    bool ok = GetConfig(r, data.config) && r.Get(data.origin[0]) && r.Get(data.origin[1]) && r.Get(data.origin[2]) &&
              r.Get(data.tilesX) && r.Get(data.tilesZ) && r.Get(data.maxLayers) && r.Get(layers);
    // Widening to 64 bits before the multiplication keeps the tile count from overflowing; the
    // limit is 1,048,576, such as 1024 by 1024. Each layer takes at least the 4 bytes of its
    // length, so a count above the body's size cannot be right.
    ok = ok && data.tilesX >= 0 && data.tilesZ >= 0 && data.maxLayers >= 1 && data.maxLayers <= 255 &&
         static_cast<uint64_t>(data.tilesX) * data.tilesZ <= (1u << 20) && layers <= body.size();
    // The list grows by one blob at a time and stops at the first that does not fit.
    for (uint32_t i = 0; ok && i < layers; ++i) ok = r.GetBlob(data.layers.emplace_back());
    ok = ok && r.Get(tiles) && tiles <= body.size();
    for (uint32_t i = 0; ok && i < tiles; ++i) ok = r.GetBlob(data.meshTiles.emplace_back());
    // Bytes left over mean that the writer and reader disagree about the layout, so they count as
    // an error too.
    if (!ok || !r.AtEnd()) return fail("the file's contents are malformed");
    return data;
}

}  // namespace mm
