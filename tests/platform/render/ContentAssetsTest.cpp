// Every material, texture and model the game ships loads without error.
#include <algorithm>
#include <filesystem>

#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

namespace fs = std::filesystem;

// Loads the JSON materials, JSON and PNG textures and JSON models found directly in three content
// folders, and reports each load error against its path. The fixture points the content root at
// the real content directory, so the folder-relative paths from Files are the ones the loaders
// receive.
class ContentAssetsTest : public RenderFixture {
protected:
    // content_ is declared below but its initializer still runs before this body, so the root is
    // already set here.
    ContentAssetsTest() { SetContentRoot(content_); }
    // Content paths of the files in one folder of the game's content with this extension.
    std::vector<std::string> Files(const std::string& folder, const std::string& extension) const {
        std::vector<std::string> out;
        // Does not descend into subfolders, and throws if the folder is missing.
        for (const auto& e : fs::directory_iterator(content_ / folder))
            if (e.is_regular_file() && e.path().extension() == extension)
                out.push_back(folder + "/" + e.path().filename().string());
        // Directory order is unspecified; sorting keeps load and failure order the same between
        // runs.
        std::sort(out.begin(), out.end());
        return out;
    }
    const fs::path content_ = fs::path(MM_TEST_FIXTURES) / ".." / ".." / "content";
};

TEST_F(ContentAssetsTest, ShippedMaterialsTexturesAndModelsLoad) {
    int loaded = 0;
    for (const std::string& path : Files("materials", ".json")) {
        EXPECT_EQ(ContentErrorOf([&] { Material::LoadAsset(path); }), "") << path;
        ++loaded;
    }
    for (const std::string& ext : {std::string(".json"), std::string(".png")})
        for (const std::string& path : Files("textures", ext)) {
            EXPECT_EQ(ContentErrorOf([&] { Texture::LoadAsset(path); }), "") << path;
            ++loaded;
        }
    for (const std::string& path : Files("models", ".json")) {
        std::shared_ptr<Model> model;
        EXPECT_EQ(ContentErrorOf([&] { model = Model::LoadAsset(path); }), "") << path;
        // A failed load leaves model null and is already reported above.
        if (model) {
            EXPECT_FALSE(model->parts.empty()) << path;
        }
        ++loaded;
    }
    // Counts attempts, failed ones included, so empty folders cannot pass as success.
    EXPECT_GT(loaded, 0) << "the content folder was found";
}

}  // namespace
}  // namespace mm::test
