// Sprite files: PNG pictures by their header, JSON solid sprites, and refused paths.
#include <fstream>

#include "platform/core/Content.h"
#include "platform/services/Resources.h"
#include "platform/ui/Sprite.h"
#include "tests/TempFolder.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

class SpriteTest : public UiFixture {
protected:
    SpriteTest() : previousRoot_(ContentRoot()) {
        std::filesystem::create_directories(folder_ / "textures");
        SetContentRoot(folder_.path());
    }
    ~SpriteTest() override { SetContentRoot(previousRoot_); }
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(folder_ / relative, std::ios::binary) << bytes;
    }
    TempFolder folder_;
    std::filesystem::path previousRoot_;
};

// The start of a PNG: signature and IHDR chunk (the rest is the renderer's business).
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

TEST_F(SpriteTest, PicturesAndSolidsLoadWithTheirSizes) {
    Write("textures/coin.png", PngHeader(64, 32));
    auto coin = Sprite::LoadAsset("textures/coin.png");
    EXPECT_EQ(coin->kind, SpriteKind::Picture);
    EXPECT_EQ(coin->name, "coin");
    EXPECT_EQ(coin->path, "textures/coin.png");
    EXPECT_EQ(coin->size, Vector2(64, 32));

    Write("textures/bar.json", R"({ "color": "#ff000080", "size": [8, 4] })");
    auto bar = Sprite::LoadAsset("textures/bar.json");
    EXPECT_EQ(bar->kind, SpriteKind::Solid);
    EXPECT_EQ(bar->size, Vector2(8, 4));
    EXPECT_FLOAT_EQ(bar->color.r, 1);
    EXPECT_NEAR(bar->color.a, 0.5f, 0.01f);
}

TEST_F(SpriteTest, BadSpritesAreContentErrorsThatNameThePath) {
    Write("textures/fake.png", "GIF89a, not a picture we take");
    Write("textures/odd.json", R"({ "colour": "#fff" })");
    Write("textures/broken.json", "{ nope");
    struct Case {
        const char* path;
        const char* why;
    };
    const Case cases[] = {
        {"textures/missing.png", "no such file"},
        {"textures/fake.png", "not a PNG"},
        {"textures/odd.json", "textures/odd.json:/colour"},
        {"textures/broken.json", "not valid JSON"},
        {"textures/coin.bmp", "expected a .png"},
        {"../textures/coin.png", "leaves the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Sprite::LoadAsset(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace mm::test
