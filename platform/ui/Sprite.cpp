#include "platform/ui/Sprite.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Reflection.h"
#include "platform/services/Files.h"
#include "platform/core/Content.h"

namespace mm {
namespace {

namespace fs = std::filesystem;

uint32_t BigEndian32(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// Only the header: the signature and the IHDR chunk that must follow it hold the size.
Vector2 PngSize(const fs::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < 24 || !std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR")
        throw ContentError("sprite \"" + path + "\": not a PNG picture");
    return {static_cast<float>(BigEndian32(head + 16)), static_cast<float>(BigEndian32(head + 20))};
}

std::shared_ptr<Sprite> SolidFromJson(const std::string& text, const std::string& path) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ContentError(path + ": not valid JSON (" + e.what() + ")");
    }
    ReadContext ctx;
    ctx.file = path;
    if (!j.is_object()) ctx.Fail("a sprite file holds an object { \"color\": ..., \"size\": [w, h] }");
    auto sprite = std::make_shared<Sprite>();
    for (auto& [key, value] : j.items()) {
        if (key == "color") FieldCodec<Color>::Read(sprite->color, value, ctx.Child(key));
        else if (key == "size") FieldCodec<Vector2>::Read(sprite->size, value, ctx.Child(key));
        else ctx.Child(key).Fail("unknown key \"" + key + "\" (a sprite has color and size)");
    }
    if (sprite->size.x < 0 || sprite->size.y < 0) ctx.Child("size").Fail("a sprite's size cannot be negative");
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& path) {
    const bool png = path.ends_with(".png"), json = path.ends_with(".json");
    if (!png && !json) throw ContentError("sprite \"" + path + "\": expected a .png picture or a .json sprite description");
    const fs::path file = ContentFile(path);  // stays inside the content folder
    if (!FileExists(file)) throw ContentError("sprite \"" + path + "\": no such file in the content folder");
    std::shared_ptr<Sprite> sprite;
    if (png) {
        sprite = std::make_shared<Sprite>();
        sprite->kind = SpriteKind::Picture;
        sprite->size = PngSize(file, path);
    } else {
        std::optional<std::string> text = ReadWholeFile(file);
        if (!text) throw ContentError("sprite \"" + path + "\": the file cannot be read");
        sprite = SolidFromJson(*text, path);
    }
    sprite->path = path;
    sprite->name = fs::path(path).stem().string();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::MakeSolid(std::string name, Color color, Vector2 size) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->color = color;
    sprite->size = size;
    return sprite;
}

}  // namespace mm
