/*
 * Run-length codes tile-cache layers and turns voxel area codes into Detour areas and flags. The
 * two coding directions must agree on the pair layout: count first, then value.
 */
#include "platform/navigation/TileCacheParts.h"

#include <DetourNavMeshBuilder.h>

namespace mm::nav {

dtStatus RunLengthCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                       const int maxCompressedSize, int* compressedSize) {
    int out = 0;
    for (int i = 0; i < bufferSize;) {
        // The count has to fit one byte, so 300 equal bytes become the pairs (255, v) and (45, v).
        int run = 1;
        while (i + run < bufferSize && run < 255 && buffer[i + run] == buffer[i]) ++run;
        if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[out++] = static_cast<unsigned char>(run);
        compressed[out++] = buffer[i];
        i += run;
    }
    *compressedSize = out;
    return DT_SUCCESS;
}

dtStatus RunLengthCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                         unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    int out = 0;
    for (int i = 0; i + 1 < compressedSize; i += 2) {
        const int run = compressed[i];
        // Checked before the run is written, so a bad count cannot write past the buffer.
        if (out + run > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        for (int k = 0; k < run; ++k) buffer[out++] = compressed[i + 1];
    }
    *bufferSize = out;
    return DT_SUCCESS;
}

void AreaToFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        const int code = polyAreas[i];
        // A flag has 16 bits, one for each code 1 to 16. Code 3 gives area 2 and flag 4; code 1
        // also gives area 0, so the zero flag alone marks unwalkable.
        if (code == 0 || code > 16) {
            polyAreas[i] = 0;
            polyFlags[i] = 0;
            continue;
        }
        polyAreas[i] = static_cast<unsigned char>(code - 1);
        polyFlags[i] = static_cast<unsigned short>(1u << (code - 1));
    }
}

}  // namespace mm::nav
