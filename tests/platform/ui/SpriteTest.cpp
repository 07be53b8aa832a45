// Sprite files: PNG pictures by their header, JSON solid sprites, JSON pictures with a border for
// slicing, glyph sprites (icons of the UI font), and refused paths and values.
#include <fstream>

#include "platform/core/Content.h"
#include "platform/services/Resources.h"
#include "platform/ui/Sprite.h"
#include "tests/TempFolder.h"
#include "tests/platform/ui/UiFixture.h"

namespace mm::test {
namespace {

// Each test gets a folder of its own as the content root, so a path given to Write is the same
// path LoadAsset takes, and a sprite written by one test is not there for the next.
class SpriteTest : public UiFixture {
protected:
    // The old root is saved in the initialiser list, before the body below replaces it.
    SpriteTest() : previousRoot_(ContentRoot()) {
        // An ofstream does not create folders, so without this each Write into textures/ would
        // fail without a word.
        std::filesystem::create_directories(folder_ / "textures");
        SetContentRoot(folder_.path());
    }
    // This body runs before the members are destroyed, so the content root has already left the
    // temporary folder when folder_ goes.
    ~SpriteTest() override { SetContentRoot(previousRoot_); }
    void Write(const std::string& relative, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the next load. Binary mode keeps the line ends inside the PNG signature as
        // they are.
        std::ofstream(folder_ / relative, std::ios::binary) << bytes;
    }
    TempFolder folder_;
    std::filesystem::path previousRoot_;
};

// The start of a PNG: signature and IHDR chunk (the rest is the renderer's business).
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first one.
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG numbers are big-endian, so the top byte goes first: a width of 64 becomes 00 00 00 40.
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
    // Alpha 80 is 128 of 255, about 0.502, hence the wider tolerance.
    EXPECT_NEAR(bar->color.a, 0.5f, 0.01f);
}

TEST_F(SpriteTest, JsonSpritesNameAPictureAndABorder) {
    Write("textures/panel.png", PngHeader(48, 24));
    Write("textures/panel.json", R"({ "picture": "textures/panel.png", "border": [8, 4, 12, 6] })");
    auto panel = Sprite::LoadAsset("textures/panel.json");
    EXPECT_EQ(panel->kind, SpriteKind::Picture);
    EXPECT_EQ(panel->path, "textures/panel.json");
    EXPECT_EQ(panel->picture, "textures/panel.png") << "the PNG that is drawn";
    EXPECT_EQ(panel->size, Vector2(48, 24)) << "from the picture";
    EXPECT_EQ(panel->border, Vector4(8, 4, 12, 6));
    EXPECT_TRUE(panel->hasBorder());

    Write("textures/box.json", R"({ "color": "#00ff00", "size": [16, 16], "border": [4, 4, 4, 4] })");
    auto box = Sprite::LoadAsset("textures/box.json");
    EXPECT_EQ(box->kind, SpriteKind::Solid);
    EXPECT_EQ(box->border, Vector4(4, 4, 4, 4));
    // The same PNG loaded by its own path has no border: that belongs to the JSON sprite, not to
    // the picture.
    auto plain = Sprite::LoadAsset("textures/panel.png");
    EXPECT_EQ(plain->picture, "textures/panel.png");
    EXPECT_FALSE(plain->hasBorder());
}

TEST_F(SpriteTest, GlyphSpritesShowOneCharacterInTheirColour) {
    // The doubled backslash puts a JSON escape in the file, so decoding it to UTF-8 is part of
    // what is tested.
    Write("textures/lock.json", "{ \"glyph\": \"\\uf023\", \"color\": \"#ffcc00\" }");
    auto lock = Sprite::LoadAsset("textures/lock.json");
    EXPECT_EQ(lock->kind, SpriteKind::Glyph);
    EXPECT_EQ(lock->glyph, "\xef\x80\xa3") << "U+F023 in UTF-8";
    // The green byte cc is 204, and 204 / 255 is 0.8.
    EXPECT_FLOAT_EQ(lock->color.g, 0.8f);
    EXPECT_EQ(lock->size, Vector2(64, 64)) << "a default size for layout";
    Write("textures/star.json", R"({ "glyph": "*", "size": [20, 10] })");
    EXPECT_EQ(Sprite::LoadAsset("textures/star.json")->size, Vector2(20, 10));
}

TEST_F(SpriteTest, BadSpritesAreContentErrorsThatNameThePath) {
    Write("textures/fake.png", "GIF89a, not a picture we take");
    Write("textures/odd.json", R"({ "colour": "#fff" })");
    Write("textures/broken.json", "{ nope");
    Write("textures/panel.png", PngHeader(48, 24));
    // Either side fits alone, but 30 + 20 = 50 is more than the picture's width of 48.
    Write("textures/wide.json", R"({ "picture": "textures/panel.png", "border": [30, 0, 20, 0] })");
    Write("textures/negative.json", R"({ "size": [8, 8], "border": [1, -1, 1, 1] })");
    Write("textures/three.json", R"({ "size": [8, 8], "border": [1, 1, 1] })");
    Write("textures/words.json", R"({ "size": [8, 8], "border": [1, "two", 1, 1] })");
    Write("textures/lost.json", R"({ "picture": "textures/lost.png" })");
    Write("textures/gif.json", R"({ "picture": "textures/panel.gif" })");
    Write("textures/sized.json", R"({ "picture": "textures/panel.png", "size": [4, 4] })");
    Write("textures/escape.json", R"({ "picture": "../panel.png" })");
    Write("textures/noglyph.json", R"({ "glyph": "" })");
    // The picture exists, so only its pairing with a glyph can be refused.
    Write("textures/glyphpicture.json", R"({ "glyph": "x", "picture": "textures/panel.png" })");
    struct Case {
        const char* path;
        const char* why;
    };
    // Paths inside JSON sprites count from zero: /border/1 is the second side. The .bmp is never
    // written, so its message shows that the ending is judged before the file is looked for.
    const Case cases[] = {
        {"textures/missing.png", "no such file"},
        {"textures/fake.png", "not a PNG"},
        {"textures/odd.json", "textures/odd.json:/colour"},
        {"textures/broken.json", "not valid JSON"},
        {"textures/coin.bmp", "expected a .png"},
        {"../textures/coin.png", "leaves the content folder"},
        {"textures/wide.json", "textures/wide.json:/border: the border is larger than the sprite"},
        {"textures/negative.json", "textures/negative.json:/border/1: a border side cannot be negative"},
        {"textures/three.json", "textures/three.json:/border: a border is [left, bottom, right, top]"},
        {"textures/words.json", "textures/words.json:/border/1: a border side is a number"},
        {"textures/lost.json", "textures/lost.json:/picture: no such picture \"textures/lost.png\""},
        {"textures/gif.json", "textures/gif.json:/picture: a picture is the path of a .png"},
        {"textures/sized.json", "textures/sized.json:/picture: a picture sprite takes its size from the picture"},
        {"textures/escape.json", "leaves the content folder"},
        {"textures/noglyph.json", "textures/noglyph.json:/glyph: a glyph is a string of one character"},
        {"textures/glyphpicture.json", "textures/glyphpicture.json:/glyph: a glyph sprite has no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Sprite::LoadAsset(c.path);
            // Reached only when the load did not throw; it records the failure and the loop goes
            // on to the next case.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // Both texts must be in the message: some reasons, such as "no such file", do not
            // contain the path themselves.
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace mm::test
