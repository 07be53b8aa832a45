// The navigation-mesh cache file from the data folder. Half the inputs are taken as whole files: the
// header and checksum must refuse every damaged one, and a file they accept must set up a navigation
// mesh that answers queries. The other half are file bodies that the target wraps in a valid header, as
// a file written by another build would be: their layout must be read or refused without a crash. The
// tile data inside such a body is not handed to Detour, which trusts its own compressed layers; the
// checksum is what keeps damaged ones away from it.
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
    if (wrapped) return 0;
    std::unique_ptr<mm::nav::NavMeshWorld> world = mm::nav::NavMeshWorld::Create(*decoded, &why);
    if (!world) return 0;
    world->PolygonCount();
    world->SamplePosition(mm::Vector3(decoded->origin[0], decoded->origin[1], decoded->origin[2]), 5.0f, -1);
    world->UpdateObstacles(4);
    world->MeshTiles();
    mm::ClearLogHistory();
    return 0;
}
