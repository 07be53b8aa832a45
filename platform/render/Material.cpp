/*
 * Holds a surface's look and moves it between memory and JSON. FromJson builds a material from an
 * object, LoadAsset does so for a content file, and the field codec picks between the two by
 * whether a field holds an object or a path. Textures, colours and numbers lie in maps by property
 * name, except the main colour, which has its own member that GetColor and SetColor also reach by
 * name. Content errors met while reading go through the ReadContext, so that they are tied to the
 * place being read.
 */
#include "platform/render/Material.h"

#include <filesystem>

#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"

namespace mm {
namespace {

// A null gives no texture, which SetTexture then takes as removal of the property. The cast back
// from the untyped pointer relies on the loader passed in making a Texture.
std::shared_ptr<Texture> ReadTexture(const Json& j, const ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    detail::ExpectType(j, j.is_string(), "a texture path", ctx);
    try {
        return std::static_pointer_cast<Texture>(
            detail::LoadAssetCached(j.get<std::string>(), typeid(Texture),
                                    [](const std::string& p) { return std::shared_ptr<void>(Texture::LoadAsset(p)); }));
    } catch (const ContentError& e) {
        // Ties the loader's message to the field that named the texture. Nothing is returned after
        // this, so Fail has to throw.
        ctx.Fail(e.what());
    }
}

// FromJson accepts these names alone, and its error message spells them out again, so a new shader
// goes in both places. Make does not check its shader name.
const char* const kShaders[] = {"Standard",        "Unlit",           "Particles/Additive",
                                "Particles/Alpha", "Skybox/Gradient", "Skybox/Panoramic"};

}  // namespace

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// Erasing on null keeps null pointers out of the map, so an entry counted by HasProperty is a real
// texture.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    if (texture)
        textures_[property] = std::move(texture);
    else
        textures_.erase(property);
}

Color Material::GetColor(const std::string& property) const {
    if (property == kColor) return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(const std::string& property, Color c) {
    if (property == kColor)
        color = c;
    else
        colors_[property] = c;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetFloat(const std::string& property, float v) {
    floats_[property] = v;
}

bool Material::HasProperty(const std::string& property) const {
    // The two built-in names answer true even when no main texture is set.
    return property == kColor || property == kMainTex || textures_.count(property) || colors_.count(property) ||
           floats_.count(property);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // A copy of a copy keeps one suffix: "Brick" and "Brick (Instance)" both give "Brick
    // (Instance)".
    if (!copy->name.ends_with(" (Instance)")) copy->name += " (Instance)";
    return copy;
}

std::shared_ptr<Material> Material::Make(std::string name, Color color, std::string shader) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shader = std::move(shader);
    return m;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, const ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("a material is an object { \"shader\": ..., \"color\": ..., \"mainTexture\": ... }");
    // "sourcePath" is in the list because ToJson writes it; without it a copy written inline could
    // not be read back.
    CheckKeys(j, ctx, "a material",
              {"name", "shader", "color", "mainTexture", "mainTextureScale", "mainTextureOffset", "textures", "colors",
               "floats", "sourcePath"});
    auto m = std::make_shared<Material>();
    // "mainTexture" and a "_MainTex" under "textures" set the same entry, as "color" and a
    // "_Color" under "colors" set the same member; where both are given, the one read later wins.
    for (auto& [key, value] : j.items()) {
        const ReadContext at = ctx.Child(key);
        if (key == "name")
            FieldCodec<std::string>::Read(m->name, value, at);
        else if (key == "shader") {
            FieldCodec<std::string>::Read(m->shader, value, at);
            bool known = false;
            for (const char* s : kShaders) known = known || m->shader == s;
            if (!known)
                at.Fail("unknown shader \"" + m->shader +
                        "\" (expected Standard, Unlit, Particles/Additive, Particles/Alpha, Skybox/Gradient or "
                        "Skybox/Panoramic)");
        } else if (key == "color")
            FieldCodec<Color>::Read(m->color, value, at);
        else if (key == "mainTexture")
            m->SetMainTexture(ReadTexture(value, at));
        else if (key == "mainTextureScale")
            FieldCodec<Vector2>::Read(m->mainTextureScale, value, at);
        else if (key == "mainTextureOffset")
            FieldCodec<Vector2>::Read(m->mainTextureOffset, value, at);
        else if (key == "textures") {
            detail::ExpectType(value, value.is_object(), "an object of texture paths by property name", at);
            for (auto& [prop, tex] : value.items()) m->SetTexture(prop, ReadTexture(tex, at.Child(prop)));
        } else if (key == "colors") {
            detail::ExpectType(value, value.is_object(), "an object of colours by property name", at);
            for (auto& [prop, c] : value.items()) {
                Color col;
                FieldCodec<Color>::Read(col, c, at.Child(prop));
                m->SetColor(prop, col);
            }
        } else if (key == "floats") {
            detail::ExpectType(value, value.is_object(), "an object of numbers by property name", at);
            for (auto& [prop, f] : value.items()) {
                float v = 0;
                FieldCodec<float>::Read(v, f, at.Child(prop));
                m->SetFloat(prop, v);
            }
        } else if (key == "sourcePath")
            FieldCodec<std::string>::Read(m->sourcePath, value, at);
    }
    return m;
}

Json Material::ToJson() const {
    Json j = Json::object();
    j["name"] = name;
    j["shader"] = shader;
    j["color"] = FieldCodec<Color>::Write(color, {});
    j["mainTextureScale"] = FieldCodec<Vector2>::Write(mainTextureScale, {});
    j["mainTextureOffset"] = FieldCodec<Vector2>::Write(mainTextureOffset, {});
    if (!sourcePath.empty()) j["sourcePath"] = sourcePath;
    Json tex = Json::object();
    // The main texture goes out here as "_MainTex", with no "mainTexture" key, and reads back into
    // the same entry. A texture without a path has nothing to be named by and is left out.
    for (auto& [prop, t] : textures_)
        if (t && !t->path.empty()) tex[prop] = t->path;
    if (!tex.empty()) j["textures"] = tex;
    Json cols = Json::object();
    for (auto& [prop, c] : colors_) cols[prop] = FieldCodec<Color>::Write(c, {});
    if (!cols.empty()) j["colors"] = cols;
    Json fl = Json::object();
    for (auto& [prop, f] : floats_) fl[prop] = f;
    if (!fl.empty()) j["floats"] = fl;
    return j;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& path) {
    if (!path.ends_with(".json")) throw ContentError("material \"" + path + "\": expected a .json material file");
    if (!ContentFileExists(path)) throw ContentError("material \"" + path + "\": no such file in the content folder");
    ReadContext ctx;
    ctx.file = path;
    auto m = FromJson(LoadContentJson(path), ctx);
    // A file that gives no name is named after itself: "materials/Brick.json" becomes "Brick".
    if (m->name.empty()) m->name = std::filesystem::path(path).stem().string();
    // Set after reading, so the path loaded from wins over a "sourcePath" inside the file.
    m->sourcePath = path;
    return m;
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const Json& j, const ReadContext& ctx) {
    // Cleared first, so a null or a failed read leaves no earlier material in the field.
    v = nullptr;
    if (j.is_null()) return;
    if (j.is_object()) {
        v = Material::FromJson(j, ctx);
        return;
    }
    detail::ExpectType(j, j.is_string(), "a material path or a material object", ctx);
    try {
        v = std::static_pointer_cast<Material>(detail::LoadAssetCached(
            j.get<std::string>(), typeid(Material),
            [](const std::string& p) { return std::shared_ptr<void>(Material::LoadAsset(p)); }));
    } catch (const ContentError& e) {
        ctx.Fail(e.what());
    }
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, const WriteContext&) {
    if (!v) return nullptr;
    // A material with an asset path is written as that path alone, without its present values; one
    // without is written out whole.
    const std::string path = detail::AssetPathOf(v.get());
    if (!path.empty()) return path;
    return v->ToJson();
}

}  // namespace mm
