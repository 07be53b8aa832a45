// The navigation-mesh cache file from the data folder. Half the inputs are taken as whole files: the
// header and checksum must refuse every damaged one. The other half are file bodies that the target wraps
// in a valid header with a correct checksum, as anyone who writes the data folder can: their tiles and
// voxel layers go to the mesh set-up as the game's would, and what it accepts must answer queries, cut
// obstacles and find paths without a fault. As in the game, the body must hold the game's build settings
// and a grid the size of a level (the game compares both with what it would build).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBuild.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/services/Sha256.h"

namespace {

const std::string kInputHash = mm::Sha256Hex("fuzz input");

std::string HexBytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The header a cache file of this body starts with (magic, version 1, input hash, body hash, body size).
std::string Wrap(std::string_view body) {
    std::string file = "MMNAVMSH";
    const uint32_t version = 1;
    file.append(reinterpret_cast<const char*>(&version), sizeof version);
    file += HexBytes(kInputHash);
    file += HexBytes(mm::Sha256Hex(body));
    const uint64_t n = body.size();
    file.append(reinterpret_cast<const char*>(&n), sizeof n);
    file.append(body);
    return file;
}

// Queries of every kind the game makes, from points spread over the grid.
void Use(mm::nav::NavMeshWorld& world, const mm::NavMeshData& data) {
    world.PolygonCount();
    world.MeshTiles();
    const float tile = data.config.tileSize * data.config.cellSize;
    dtQueryFilter filter = mm::nav::FilterFor(-1);
    dtPolyRef first = 0;
    float firstPoint[3] = {0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const mm::Vector3 p(data.origin[0] + tile * data.tilesX * (i / 5.0f), data.origin[1] + 1,
                            data.origin[2] + tile * data.tilesZ * ((i * 3 % 5) / 5.0f));
        world.SamplePosition(p, 8.0f, -1);
        const float center[3] = {p.x, p.y, p.z}, half[3] = {8, 8, 8};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(world.query()->findNearestPoly(center, half, &filter, &ref, nearest)) || !ref) continue;
        if (!first) {
            first = ref;
            std::memcpy(firstPoint, nearest, sizeof nearest);
            continue;
        }
        dtPolyRef path[64];
        int count = 0;
        world.query()->findPath(first, ref, firstPoint, nearest, &filter, path, &count, 64);
        float straight[64 * 3];
        int corners = 0;
        if (count > 0)
            world.query()->findStraightPath(firstPoint, nearest, path, count, straight, nullptr, nullptr, &corners, 64);
        float height = 0;
        world.query()->getPolyHeight(ref, nearest, &height);
    }
    const mm::Vector3 middle(data.origin[0] + tile * data.tilesX * 0.5f, data.origin[1],
                             data.origin[2] + tile * data.tilesZ * 0.5f);
    const dtObstacleRef box = world.AddBox(middle, mm::Vector3(3, 2, 3), 0.5f);
    world.AddCylinder(middle + mm::Vector3(4, 0, 4), 1.5f, 2);
    world.UpdateObstacles(64);
    world.SamplePosition(middle, 6.0f, -1);
    world.RemoveObstacle(box);
    world.UpdateObstacles(64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (mm::SetLogToStderr(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool wrapped = (data[0] & 1) != 0;
    const std::string file = wrapped ? Wrap(rest) : std::string(rest);
    std::string why;
    std::optional<mm::NavMeshData> decoded = mm::DecodeNavMeshData(file, kInputHash, &why);
    if (!decoded) {
        fuzz::Check(!why.empty(), "a refused cache says why");
        return 0;
    }
    // What the game's own comparison with its input guarantees: its settings and a level-sized grid.
    static const mm::NavigationConfig game = mm::NavigationConfig::LoadFile(
        std::string(MM_FUZZ_CONTENT_DIR) + "/config/navigation.json", "config/navigation.json");
    decoded->config = game;
    if (!std::isfinite(decoded->origin[0]) || !std::isfinite(decoded->origin[1]) ||
        !std::isfinite(decoded->origin[2]) || std::fabs(decoded->origin[0]) > 1e4f ||
        std::fabs(decoded->origin[1]) > 1e4f || std::fabs(decoded->origin[2]) > 1e4f || decoded->tilesX < 1 ||
        decoded->tilesZ < 1 || decoded->tilesX * decoded->tilesZ > 64)
        return 0;
    std::unique_ptr<mm::nav::NavMeshWorld> world = mm::nav::NavMeshWorld::Create(*decoded, &why);
    if (!world) {
        fuzz::Check(!why.empty(), "a refused mesh says why");
        return 0;
    }
    Use(*world, *decoded);
    mm::ClearLogHistory();
    return 0;
}
