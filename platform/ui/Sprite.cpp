/*
 * Turns a content path into a Sprite without decoding any pixels. LoadAsset chooses by file
 * ending: a .png only has its header read for the size, while a .json goes through SpriteFromJson,
 * which reads the keys, settles the kind and checks that they agree. A description that names a
 * picture ends in the same PngSize, so both routes carry the picture's real size. Bad input
 * throws, so a caller gets a finished sprite or none.
 */
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Reflection.h"
#include "platform/services/Files.h"
#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

// PNG stores numbers with the highest byte first: 0, 0, 1, 44 gives 256 + 44 = 300. Each byte is
// widened before the shift, since a high byte of 128 or more would overflow a signed int.
uint32_t BigEndian32(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// Only the header: the signature and the IHDR chunk that must follow it hold the size.
Vector2 PngSize(const fs::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The count test comes first and also catches a file that did not open or is too short. The
    // chunk type sits at bytes 12 to 15, after the signature and the chunk length; width and
    // height follow at 16 and 20.
    if (in.gcount() < 24 || !std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR")
        throw ContentError("sprite \"" + path + "\": not a PNG picture");
    return {static_cast<float>(BigEndian32(head + 16)), static_cast<float>(BigEndian32(head + 20))};
}

// [left, bottom, right, top]: four numbers of sprite pixels, none negative.
Vector4 ReadBorder(const Json& value, const ReadContext& ctx) {
    if (!value.is_array() || value.size() != 4)
        ctx.Fail("a border is [left, bottom, right, top] in the sprite's pixels");
    float sides[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) ctx.Child(i).Fail("a border side is a number of pixels");
        sides[i] = value[i].get<float>();
        if (!(sides[i] >= 0)) ctx.Child(i).Fail("a border side cannot be negative");
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

std::shared_ptr<Sprite> SpriteFromJson(const std::string& text, const std::string& path) {
    const Json j = ParsePictureJson(text, path);
    const ReadContext ctx = FileContext(path);
    if (!j.is_object())
        ctx.Fail("a sprite file holds an object { \"color\": ..., \"size\": [w, h] } or { \"picture\": ... }");
    CheckKeys(j, ctx, "a sprite", {"color", "size", "border", "picture", "glyph"});
    auto sprite = std::make_shared<Sprite>();
    // Each key is checked alone here; rules that tie keys together wait until the loop has read
    // them all.
    for (auto& [key, value] : j.items()) {
        if (key == "color")
            FieldCodec<Color>::Read(sprite->color, value, ctx.Child(key));
        else if (key == "size")
            FieldCodec<Vector2>::Read(sprite->size, value, ctx.Child(key));
        else if (key == "border")
            sprite->border = ReadBorder(value, ctx.Child(key));
        else if (key == "picture") {
            const ReadContext at = ctx.Child(key);
            if (!value.is_string() || !value.get<std::string>().ends_with(".png"))
                at.Fail("a picture is the path of a .png under content");
            sprite->picture = value.get<std::string>();
        } else if (key == "glyph") {
            if (!value.is_string() || value.get<std::string>().empty())
                ctx.Child(key).Fail("a glyph is a string of one character");
            sprite->glyph = value.get<std::string>();
        }
    }
    if (!sprite->glyph.empty()) {
        // Asks the JSON rather than the sprite, because a key that was left out and one that
        // repeats the default look the same in the fields.
        if (j.contains("picture") || j.contains("border"))
            ctx.Child("glyph").Fail("a glyph sprite has no picture and no border");
        sprite->kind = SpriteKind::Glyph;
        // Without this a glyph would keep the default size of 0 by 0, as a solid without a size
        // does.
        if (!j.contains("size")) sprite->size = {64, 64};
    }
    if (!sprite->picture.empty()) {
        const ReadContext at = ctx.Child("picture");
        if (j.contains("color") || j.contains("size"))
            at.Fail("a picture sprite takes its size from the picture and has no color");
        fs::path file;
        // A bad path is reported again through the key's context, which ties the error to the
        // description that holds it.
        try {
            file = ContentFile(sprite->picture);
        } catch (const ContentError& e) {
            at.Fail(e.what());
        }
        if (!FileExists(file)) at.Fail("no such picture \"" + sprite->picture + "\" in the content folder");
        sprite->kind = SpriteKind::Picture;
        // Must come before the border check below, which needs the picture's real size.
        sprite->size = PngSize(file, sprite->picture);
    }
    if (sprite->size.x < 0 || sprite->size.y < 0) ctx.Child("size").Fail("a sprite's size cannot be negative");
    const Vector4& b = sprite->border;
    // Opposite sides share an axis: left 10 and right 10 fit a width of 20 but fail at 16.
    if (b.x + b.z > sprite->size.x || b.y + b.w > sprite->size.y)
        ctx.Child("border").Fail("the border is larger than the sprite");
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& path) {
    const bool png = path.ends_with(".png"), json = path.ends_with(".json");
    if (!png && !json)
        throw ContentError("sprite \"" + path + "\": expected a .png picture or a .json sprite description");
    const fs::path file = ContentFile(path);  // stays inside the content folder
    if (!FileExists(file)) throw ContentError("sprite \"" + path + "\": no such file in the content folder");
    std::shared_ptr<Sprite> sprite;
    if (png) {
        sprite = std::make_shared<Sprite>();
        sprite->kind = SpriteKind::Picture;
        sprite->size = PngSize(file, path);
        sprite->picture = path;
    } else {
        std::optional<std::string> text = ReadWholeFile(file);
        if (!text) throw ContentError("sprite \"" + path + "\": the file cannot be read");
        sprite = SpriteFromJson(*text, path);
    }
    // For a .json sprite this is the description's path, while picture names the PNG. The name
    // drops folder and ending: "ui/Panel.png" gives "Panel".
    sprite->path = path;
    sprite->name = fs::path(path).stem().string();
    return sprite;
}

// Relies on the default kind, Solid, and leaves path empty; the size is taken unchecked.
std::shared_ptr<Sprite> Sprite::MakeSolid(std::string name, Color color, Vector2 size) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->color = color;
    sprite->size = size;
    return sprite;
}

}  // namespace mm
