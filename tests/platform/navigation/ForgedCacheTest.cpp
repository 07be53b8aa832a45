// A cache file is written by anyone who can write the data folder, and its checksum is no secret: a
// forged file with a correct checksum must be refused with a warning (and the mesh built again) or be
// safe to use. The forgeries change real tiles of a real build, then the file is written with a fresh
// checksum and the level's navigation is set up from it, with agents walking and obstacles cutting.
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "NavFixture.h"
#include "platform/navigation/NavMeshBuild.h"
#include "platform/services/Files.h"

namespace mm::test {
namespace {

class ForgedCacheTest : public NavFixture {
protected:
    // Ground with two walls over 2 x 2 tiles, built once; `real` is what its cache file holds.
    void SetUp() override {
        Ground(60, 60);
        Wall({0, 0, 0}, {1, 0, 20});
        Wall({10, 0, 10}, {6, 0, 6});
        first = nav->Build();
        ASSERT_TRUE(first.built);
        ASSERT_FALSE(first.fromCache);
        std::optional<NavMeshData> data = DecodeNavMeshData(*ReadWholeFile(first.cacheFile), first.hash);
        ASSERT_TRUE(data.has_value());
        real = *data;
        ASSERT_GE(real.meshTiles.size(), 4u);
        ASSERT_GE(real.layers.size(), 4u);
    }

    // Writes the data as the level's cache file with a correct checksum and sets the level up from it.
    NavMeshBuildReport Enter(const NavMeshData& forged) {
        log.Clear();
        EXPECT_TRUE(WriteFileAtomic(first.cacheFile, EncodeNavMeshData(forged, first.hash)));
        return nav->Build();
    }

    // Walks an agent across the level round a carving obstacle: a mesh that was taken must work.
    void Use() {
        NavMeshObstacle* o = Obstacle({-8, 0, 5}, {2, 3, 2});
        NavMeshAgent* a = Agent({-12, 0, -12});
        engine.RunFrames(2);
        if (a->isOnNavMesh()) a->SetDestination({12, 0, 12});
        engine.RunFrames(90);
        NavMesh::SamplePosition({5, 0, -5}, 4);
        NavMesh::SamplePosition({25, 0, 25}, 10);
        engine.DestroyImmediate(a->gameObject());
        engine.DestroyImmediate(o->gameObject());
        engine.RunFrames(1);
    }

    static dtMeshHeader MeshHeader(const std::string& tile) {
        dtMeshHeader h;
        std::memcpy(&h, tile.data(), sizeof h);
        return h;
    }
    static void SetMeshHeader(std::string& tile, const dtMeshHeader& h) { std::memcpy(tile.data(), &h, sizeof h); }
    // Offset of the first polygon in a tile (after the header and the vertices).
    static size_t PolysAt(const std::string& tile) {
        return ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12 * size_t(MeshHeader(tile).vertCount) + 3) & ~size_t{3});
    }

    // A voxel layer's header and its grid unpacked: heights, then areas, then connections, a byte a cell.
    struct Grid {
        dtTileCacheLayerHeader header;
        std::string bytes;
        int cells() const { return header.width * header.height; }
        char* heights() { return bytes.data(); }
        char* areas() { return bytes.data() + cells(); }
        char* cons() { return bytes.data() + 2 * cells(); }
    };
    static constexpr size_t kLayerHeaderSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~size_t{3};
    static Grid Unpack(const std::string& layer) {
        Grid g;
        std::memcpy(&g.header, layer.data(), sizeof g.header);
        for (size_t i = kLayerHeaderSize; i + 1 < layer.size(); i += 2)
            g.bytes.append(static_cast<unsigned char>(layer[i]), layer[i + 1]);
        return g;
    }
    // Packs the grid again as (count, value) pairs behind the layer's header.
    static void Pack(std::string& layer, const Grid& g) {
        std::string packed = layer.substr(0, kLayerHeaderSize);
        for (size_t i = 0; i < g.bytes.size();) {
            size_t run = 1;
            while (i + run < g.bytes.size() && run < 255 && g.bytes[i + run] == g.bytes[i]) ++run;
            packed += static_cast<char>(run);
            packed += g.bytes[i];
            i += run;
        }
        layer = packed;
    }

    NavMeshBuildReport first;
    NavMeshData real;
};

TEST_F(ForgedCacheTest, TheRealFileIsTaken) {
    const NavMeshBuildReport again = Enter(real);
    EXPECT_TRUE(again.built);
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.polygons, first.polygons);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "is ignored"));
}

TEST_F(ForgedCacheTest, EachBrokenStructureIsRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(NavMeshData&)> forge;
        const char* reason;
    };
    const Case cases[] = {
        // What the old fuzzer found: Detour writes the end of a tile's link list at index -1.
        {"a tile without links",
         [](NavMeshData& d) {
             std::string& t = d.meshTiles[0];
             dtMeshHeader h = MeshHeader(t);
             const size_t linksAt = PolysAt(t) + ((sizeof(dtPoly) * size_t(h.polyCount) + 3) & ~size_t{3});
             t.erase(linksAt, (sizeof(dtLink) * size_t(h.maxLinkCount) + 3) & ~size_t{3});
             h.maxLinkCount = 0;
             SetMeshHeader(t, h);
         },
         "no polygons, vertices or links"},
        {"more polygons than the tile holds",
         [](NavMeshData& d) {
             dtMeshHeader h = MeshHeader(d.meshTiles[1]);
             h.polyCount *= 40;
             h.offMeshBase = h.detailMeshCount = h.polyCount;
             SetMeshHeader(d.meshTiles[1], h);
         },
         "size does not match its counts"},
        {"a polygon corner past the vertices",
         [](NavMeshData& d) {
             dtPoly p;
             std::string& t = d.meshTiles[2];
             std::memcpy(&p, t.data() + PolysAt(t), sizeof p);
             p.verts[1] = static_cast<unsigned short>(MeshHeader(t).vertCount + 7);
             std::memcpy(t.data() + PolysAt(t), &p, sizeof p);
         },
         "corner out of range"},
        {"a neighbour past the polygons",
         [](NavMeshData& d) {
             dtPoly p;
             std::string& t = d.meshTiles[3];
             std::memcpy(&p, t.data() + PolysAt(t), sizeof p);
             p.neis[0] = static_cast<unsigned short>(MeshHeader(t).polyCount + 3);
             std::memcpy(t.data() + PolysAt(t), &p, sizeof p);
         },
         "neighbour polygon out of range"},
        {"a polygon with no corners",
         [](NavMeshData& d) {
             dtPoly p;
             std::string& t = d.meshTiles[0];
             std::memcpy(&p, t.data() + PolysAt(t), sizeof p);
             p.vertCount = 0;
             std::memcpy(t.data() + PolysAt(t), &p, sizeof p);
         },
         "bad corner count"},
        {"a tile outside the grid",
         [](NavMeshData& d) {
             dtMeshHeader h = MeshHeader(d.meshTiles[0]);
             h.x = 40;
             SetMeshHeader(d.meshTiles[0], h);
         },
         "outside the grid"},
        {"two tiles at one place", [](NavMeshData& d) { d.meshTiles[1] = d.meshTiles[0]; }, "two mesh tiles"},
        {"a layer connected to outside its grid",
         [](NavMeshData& d) {
             // Every cell connected in every direction: the border cells lead outside.
             Grid g = Unpack(d.layers[0]);
             std::fill(g.cons(), g.cons() + g.cells(), '\x0f');
             Pack(d.layers[0], g);
         },
         "connects a cell to outside its grid"},
        {"a layer region with more neighbours than the tile cache keeps",
         [](NavMeshData& d) {
             // A comb: every other cell of the first row is cut out, so each cell left is a region of
             // its own, and the whole second row is one region that touches them all.
             Grid g = Unpack(d.layers[3]);
             ASSERT_GE(g.header.width, 40);
             const char ground = *std::max_element(g.areas(), g.areas() + g.cells());
             for (int x = 0; x < g.header.width; ++x) {
                 g.areas()[x] = x % 2 ? DT_TILECACHE_NULL_AREA : ground;
                 g.areas()[x + g.header.width] = ground;
                 g.heights()[x] = g.heights()[x + g.header.width] = g.heights()[0];
             }
             Pack(d.layers[3], g);
         },
         "more neighbours than the tile cache keeps"},
        {"a layer grid shorter than its size", [](NavMeshData& d) { d.layers[1].resize(d.layers[1].size() - 2); },
         "does not unpack to its size"},
        {"a layer wider than its grid",
         [](NavMeshData& d) {
             dtTileCacheLayerHeader h;
             std::memcpy(&h, d.layers[2].data(), sizeof h);
             h.maxx = h.width;
             std::memcpy(d.layers[2].data(), &h, sizeof h);
         },
         "bad size"},
        {"other build settings", [](NavMeshData& d) { d.config.maxObstacles = 1 << 30; }, "other build settings"},
        {"another grid", [](NavMeshData& d) { d.tilesX = 200; }, "another grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshData forged = real;
        c.forge(forged);
        const NavMeshBuildReport r = Enter(forged);
        EXPECT_TRUE(r.built);
        EXPECT_FALSE(r.fromCache);
        EXPECT_EQ(r.polygons, first.polygons);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is ignored")) << "no warning";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason)) << "the warning does not say: " << c.reason;
    }
}

TEST_F(ForgedCacheTest, RandomChangesToRealTilesAreRefusedOrSafe) {
    std::mt19937 random(19);
    int refused = 0, taken = 0;
    for (int attempt = 0; attempt < 150; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        NavMeshData forged = real;
        std::vector<std::string>& blobs = attempt % 2 ? forged.layers : forged.meshTiles;
        std::string& blob = blobs[random() % blobs.size()];
        // A third of the changes go to the header, where the counts and places are.
        const size_t span = attempt % 3 == 0 ? std::min<size_t>(blob.size(), 100) : blob.size();
        for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n)
            blob[random() % span] = static_cast<char>(random());
        const NavMeshBuildReport r = Enter(forged);
        ASSERT_TRUE(r.built);
        if (r.fromCache) {
            ++taken;
            Use();
        } else {
            ++refused;
            EXPECT_EQ(r.polygons, first.polygons);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "is ignored"));
        }
    }
    // Both outcomes occur: many changes break the structure, some only move a vertex or change a flag.
    EXPECT_GT(refused, 0);
    EXPECT_GT(taken, 0);
    std::printf("forged caches: %d refused, %d taken and used\n", refused, taken);
}

}  // namespace
}  // namespace mm::test
