#pragma once
// The structure of a navigation mesh's tiles as bytes, checked before Detour sees them. Detour and its
// tile cache trust their data completely (a count or an index out of range is a write or a read out of
// bounds), and a cache file's checksum proves nothing about who wrote it, so every tile read from a file
// passes these checks first: header counts against the blob's size, every vertex, polygon, link, detail
// and tree index in range, and a voxel layer's header, grid and connections likewise, and its regions no
// more than the tile cache can hold the neighbours of.
#include <string>
#include <string_view>

#include "platform/navigation/NavMeshBuild.h"

namespace mm::nav {

/// Why a Detour tile cannot be used in the grid of `data`, or "" when it is sound. `maxPolys` is the
/// most polygons a tile may have in the mesh it goes into.
std::string CheckMeshTile(std::string_view tile, const NavMeshData& data, int maxPolys);

/// Why a compressed tile-cache layer cannot be used in the grid of `data`, or "" when it is sound.
std::string CheckLayer(std::string_view layer, const NavMeshData& data);

/// Why the data's tiles and layers cannot be used (also: two tiles or layers at one place), or "".
std::string CheckNavMeshTiles(const NavMeshData& data, int maxPolys);

}  // namespace mm::nav
