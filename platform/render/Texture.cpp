/*
 * Builds textures from PNG files, JSON recipes or raw pixels and gives access to single texels.
 * LoadAsset picks the reader by file extension, and FromPng, Solid and Generate all end in
 * FromPixels, which fixes the buffer at four bytes a texel. Rows are stored bottom first. Recipes
 * are checked in full before any texel is made, so the generators can index their colours
 * directly.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// Largest side a recipe may ask for; keeps a typo from allocating gigabytes.
constexpr int kMaxRecipeSide = 4096;

// Clamping comes first so that values outside 0..1 cannot wrap around; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

struct Recipe {
    // The colour list starts empty, so even a solid recipe has to name one.
    std::string generator = "solid";
    Vector2 size{64, 64};
    std::vector<Color> colors;
    int cells = 8;
    int seed = 1;
    std::string filter = "bilinear";

    static void Describe(TypeInfo<Recipe>& t) {
        t.Field("generator", &Recipe::generator)
            .Field("size", &Recipe::size)
            .Field("colors", &Recipe::colors)
            .Field("cells", &Recipe::cells)
            .Field("seed", &Recipe::seed)
            .Field("filter", &Recipe::filter);
    }
};

Recipe ReadRecipe(const Json& j, const ReadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("a texture recipe is an object { \"generator\": ..., \"size\": [w, h], \"colors\": [...] }");
    Recipe r;
    FieldCodec<Recipe>::Read(r, j, ctx);
    const int w = static_cast<int>(r.size.x), h = static_cast<int>(r.size.y);
    // Comparing the truncated numbers with the originals refuses fractions: 64.5 becomes 64, which
    // differs.
    if (w < 1 || h < 1 || w > kMaxRecipeSide || h > kMaxRecipeSide || w != r.size.x || h != r.size.y)
        ctx.Child("size").Fail("a texture's size is two whole numbers from 1 to " + std::to_string(kMaxRecipeSide));
    if (r.cells < 1) ctx.Child("cells").Fail("cells must be at least 1");
    if (r.filter != "bilinear" && r.filter != "point") ctx.Child("filter").Fail("filter is \"bilinear\" or \"point\"");
    // Two colours are the least that checker, gradient and noise can index; GradientAt subtracts 2
    // from the unsigned count, which would wrap with fewer.
    const size_t needed = r.generator == "solid" ? 1 : 2;
    if (r.generator != "solid" && r.generator != "checker" && r.generator != "stripes" && r.generator != "gradient" &&
        r.generator != "noise")
        ctx.Child("generator")
            .Fail("unknown generator \"" + r.generator + "\" (expected solid, checker, stripes, gradient or noise)");
    if (r.colors.size() < needed)
        ctx.Child("colors").Fail("the " + r.generator + " generator needs at least " + std::to_string(needed) +
                                 (needed == 1 ? " colour" : " colours"));
    return r;
}

Color GradientAt(const std::vector<Color>& colors, float t) {
    const float scaled = Mathf::Clamp01(t) * static_cast<float>(colors.size() - 1);
    // With three colours, t = 0.75 scales to 1.5: index 1, halfway from the second colour to the
    // third. At t = 1 the index is held at 1 and the blend reaches the last colour.
    const size_t i = std::min(static_cast<size_t>(scaled), colors.size() - 2);
    return Color::Lerp(colors[i], colors[i + 1], scaled - static_cast<float>(i));
}

}  // namespace

Color Texture::GetPixel(int x, int y) const {
    // An empty texture has no edge texel to clamp to, so it reads as clear.
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // In a texture 4 wide, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // Writes outside are ignored, whereas GetPixel reads the nearest edge texel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    // Goes up with each write that lands, even if the colour is unchanged.
    ++version_;
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width_ = std::max(width, 0);
    t->height_ = std::max(height, 0);
    // GetPixel and SetPixel index by width and height alone, so the buffer must have exactly this
    // length. The product is computed as size_t to stay clear of int overflow.
    rgba.resize(static_cast<size_t>(t->width_) * t->height_ * 4, 255);
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(std::string name, Color c, int width, int height) {
    // Sides below 1 are raised to 1, so there is at least one texel, whereas FromPixels accepts
    // empty pictures.
    std::vector<uint8_t> px(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return FromPixels(std::move(name), std::max(width, 1), std::max(height, 1), std::move(px));
}

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes, const std::string& where) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; the file's own channel count is
    // not used. The buffer belongs to stb and must go back through stbi_image_free.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) throw ContentError(where + ": not a readable PNG picture (" + stbi_failure_reason() + ")");
    // stb gives the top row first; textures keep the bottom row first.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, row 0 is copied from stb's row 2 and row 2 from its row 0.
    for (int y = 0; y < h; ++y) std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, px.data() + y * row);
    stbi_image_free(data);
    return FromPixels(fs::path(where).stem().string(), w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::Generate(const std::string& recipeJson, const std::string& where) {
    const Json j = ParsePictureJson(recipeJson, where);
    const Recipe r = ReadRecipe(j, FileContext(where));
    const int w = static_cast<int>(r.size.x), h = static_cast<int>(r.size.y);
    auto t = Solid(fs::path(where).stem().string(), r.colors[0], w, h);
    // The same seed repeats the same noise. One value is drawn per texel, row by row from the
    // bottom, so changing the loop order would change the picture.
    Random random(static_cast<uint64_t>(r.seed));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = r.colors[0];
            // At 64 texels and 8 cells, x from 0 to 7 falls in cell 0, 8 starts cell 1 and 63 is
            // in cell 7. Checker alternates the first two colours, stripes cycle through the whole
            // list going up, and a gradient one texel high stays at its first colour.
            const int cx = x * r.cells / w, cy = y * r.cells / h;
            if (r.generator == "checker")
                c = r.colors[(cx + cy) % 2];
            else if (r.generator == "stripes")
                c = r.colors[static_cast<size_t>(cy) % r.colors.size()];
            else if (r.generator == "gradient")
                c = GradientAt(r.colors, h > 1 ? static_cast<float>(y) / (h - 1) : 0);
            else if (r.generator == "noise")
                c = Color::Lerp(r.colors[0], r.colors[1], random.Value());
            t->SetPixel(x, y, c);
        }
    // ReadRecipe accepts just the two filter names, so anything but point means bilinear here.
    t->filterMode = r.filter == "point" ? FilterMode::Point : FilterMode::Bilinear;
    return t;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& path) {
    // The match is case-sensitive: a name ending in .PNG is refused.
    const bool png = path.ends_with(".png"), json = path.ends_with(".json");
    if (!png && !json) throw ContentError("texture \"" + path + "\": expected a .png picture or a .json recipe");
    const fs::path file = ContentFile(path);
    if (!FileExists(file)) throw ContentError("texture \"" + path + "\": no such file in the content folder");
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) throw ContentError("texture \"" + path + "\": the file cannot be read");
    auto t = png ? FromPng(*bytes, path) : Generate(*bytes, path);
    t->path = path;
    t->name = fs::path(path).stem().string();
    return t;
}

}  // namespace mm
