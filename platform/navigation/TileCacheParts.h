#pragma once
// The pieces DetourTileCache asks its user for: a compressor for the voxel layers and the step that
// turns voxel area codes into Detour areas and flags.
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

namespace mm::nav {

/// Run-length coding, (count, value) byte pairs: a layer of flat ground shrinks to a few hundred bytes.
struct RunLengthCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize * 2 + 2; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

/// Voxel area code n > 0 becomes Detour area n - 1 with flag bit n - 1, so an area mask is a flag mask.
struct AreaToFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

/// Area code of an area type for the voxel build: 0 for "not walkable", else type + 1.
inline unsigned char AreaCode(int areaType) {
    return areaType == 1 ? 0 : static_cast<unsigned char>(areaType + 1);
}

}  // namespace mm::nav
