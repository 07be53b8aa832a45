// The built mesh is cached on disk by a hash of its input: a second build loads it, other input builds
// anew, and a damaged file is ignored and replaced.
#include <fstream>

#include "NavFixture.h"
#include "platform/navigation/NavigationConfig.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace mm::test {
namespace {

// Builds a small level and checks when a navigation build reads its mesh from disk and when it
// computes it anew. The tests compare the reports of successive builds in one engine, so each step
// depends on the scene, settings and cache file left by the step before. Later tests need no
// level: they cover the choice of cache folder and how configuration JSON is read or rejected.
class CacheTest : public NavFixture {
protected:
    void Level() {
        Ground(60, 60);
        Wall({0, 0, 0}, {1, 0, 20});
        Wall({10, 0, 10}, {6, 0, 6});
    }
};

TEST_F(CacheTest, SecondBuildLoadsFromTheCacheAndChangedInputRebuilds) {
    Level();
    const NavMeshBuildReport first = nav->Build();
    ASSERT_TRUE(first.built);
    EXPECT_FALSE(first.fromCache);
    ASSERT_FALSE(first.cacheFile.empty());
    EXPECT_TRUE(FileExists(first.cacheFile));
    EXPECT_EQ(first.hash.size(), 64u);

    const NavMeshBuildReport second = nav->Build();
    EXPECT_TRUE(second.built);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.polygons, first.polygons);
    // The wall is 1 wide, so its face is at x = 0.5, and it runs to z = 10 both ways. Within a
    // radius of 3 the nearest mesh is therefore sideways, beyond the face plus clearance for the
    // agent.
    const auto hit = NavMesh::SamplePosition({0, 0, 0}, 3);  // the wall is in the loaded mesh too
    ASSERT_TRUE(hit.has_value());
    EXPECT_GT(std::fabs(hit->position.x), 0.9f);

    // Moving a source, or other settings, is other input.
    engine.Find("Wall")->transform()->SetPosition({3, 1.5f, 0});
    const NavMeshBuildReport moved = nav->Build();
    EXPECT_TRUE(moved.built);
    EXPECT_FALSE(moved.fromCache);
    EXPECT_NE(moved.hash, first.hash);
    NavigationConfig wider;
    wider.agentRadius = 1;
    nav->SetConfig(wider);
    const NavMeshBuildReport radius = nav->Build();
    EXPECT_FALSE(radius.fromCache);
    // Compared with the moved build because the wall stays displaced, which leaves the agent
    // radius as the only difference.
    EXPECT_NE(radius.hash, moved.hash);
}

TEST_F(CacheTest, DamagedCacheFileIsIgnoredAndRebuilt) {
    Level();
    const NavMeshBuildReport first = nav->Build();
    ASSERT_TRUE(first.built);
    // Read before the loop overwrites the file, because most damaged variants derive from these
    // bytes.
    const std::string good = *ReadWholeFile(first.cacheFile);
    const int polygons = first.polygons;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // XOR with a non-zero value changes the byte whatever it held, and the length stays the same.
    flipped[flipped.size() / 2] ^= 0x5a;
    std::string header = good;
    header[2] ^= 0x01;
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 3)},
        {"one byte changed in the middle", flipped},
        {"bad magic", header},
        {"garbage", std::string(5000, '\x7f')},
        {"longer", good + "tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a warning from the previous case would satisfy the check below.
        log.Clear();
        // The input has not changed, so the next build looks for its mesh at this same path.
        ASSERT_TRUE(WriteFileAtomic(first.cacheFile, c.bytes));
        const NavMeshBuildReport again = nav->Build();
        EXPECT_TRUE(again.built);
        EXPECT_FALSE(again.fromCache);
        EXPECT_EQ(again.polygons, polygons);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is ignored"));
        // The rebuilt mesh replaced the damaged file.
        EXPECT_TRUE(nav->Build().fromCache);
    }
}

TEST_F(CacheTest, NoCacheFolderStillBuilds) {
    Level();
    nav->SetCacheFolder("");
    // Both folders must be empty, since an empty cache folder alone falls back to one under the
    // data folder.
    App().SetDataFolder("");
    const NavMeshBuildReport r = nav->Build();
    EXPECT_TRUE(r.built);
    EXPECT_TRUE(r.cacheFile.empty());
    EXPECT_FALSE(nav->Build().fromCache);
}

TEST_F(CacheTest, DefaultCacheFolderIsUnderTheDataFolder) {
    nav->SetCacheFolder("");
    App().SetDataFolder(cache.path().string());
    EXPECT_EQ(nav->cacheFolder(), PathJoin(cache.path().string(), "navcache"));
    // The application object is not part of the fixture, so the setting would outlast this test.
    App().SetDataFolder("");
}

TEST(NavigationConfigTest, BadValuesNameTheFileAndKey) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Errors about a value give the file and the key's path, while the unknown key is matched by
    // its name and the non-object root by the file alone.
    const Case cases[] = {
        {R"({"agentRadius": "wide"})", "config/navigation.json:/agentRadius"},
        {R"({"agentSlope": 95})", "config/navigation.json:/agentSlope"},
        {R"({"tileSize": 4})", "config/navigation.json:/tileSize"},
        {R"({"cellSize": 0})", "config/navigation.json:/cellSize"},
        {R"({"agentHieght": 2})", "agentHieght"},
        {R"([1, 2])", "config/navigation.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            NavigationConfig::FromJson(Json::parse(c.json), "config/navigation.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    const NavigationConfig ok =
        NavigationConfig::FromJson(Json::parse(R"({"agentRadius": 0.7, "agentHeight": 1.8})"), "x");
    EXPECT_FLOAT_EQ(ok.agentRadius, 0.7f);
    EXPECT_FLOAT_EQ(ok.agentHeight, 1.8f);
    // A key missing from the JSON keeps its default.
    EXPECT_FLOAT_EQ(ok.agentClimb, NavigationConfig{}.agentClimb);
}

TEST(NavigationConfigTest, TheShippedFileReads) {
    const NavigationConfig c = NavigationConfig::LoadFile(
        std::filesystem::path(MM_TEST_FIXTURES) / "../../content/config/navigation.json", "config/navigation.json");
    EXPECT_GT(c.agentHeight, 0);
}

}  // namespace
}  // namespace mm::test
