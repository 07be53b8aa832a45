#pragma once
// Material: how a surface is drawn: a shader name, a main colour, textures by property name
// ("_MainTex" is the main texture) and further colours and numbers by property name. A ".json" file under
// content, or an object written in place of the path:
//   { "shader": "Standard", "color": "#c0392b", "mainTexture": "textures/Metal.json",
//     "colors": { "_HorizonColor": "#ffffff" }, "floats": { "_Exponent": 1.5 } }
// Shaders: "Standard" (lit), "Unlit", "Particles/Additive", "Particles/Alpha", "Skybox/Gradient"
// (_SkyColor, _HorizonColor, _GroundColor, _Exponent) and "Skybox/Panoramic" (_MainTex, equirectangular).
// A material asset is shared by every renderer that names it; Renderer::material() gives a renderer its
// own copy.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Texture.h"

namespace mm {

/// Property name of the main texture.
inline constexpr const char* kMainTex = "_MainTex";
/// Property name of the main colour.
inline constexpr const char* kColor = "_Color";

/// Surface appearance shared by renderers.
class Material {
public:
    std::string name;                 ///< file name without folder and extension; copies add " (Instance)"
    std::string shader = "Standard";  ///< see the list at the top of this file
    Color color = Color::white();     ///< main colour ("_Color"), multiplied with the main texture
    Vector2 mainTextureScale{1, 1};   ///< tiling of the main texture
    Vector2 mainTextureOffset{0, 0};  ///< offset of the main texture
    std::string sourcePath;           ///< content file this material or the material it was copied from came from

    /// The main texture ("_MainTex"), or null.
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    /// Replaces the main texture.
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }

    /// The texture of a property, or null.
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    /// Sets the texture of a property (null removes it).
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    /// The colour of a property ("_Color" is `color`); white when unset.
    Color GetColor(const std::string& property) const;
    /// Sets the colour of a property ("_Color" sets `color`).
    void SetColor(const std::string& property, Color c);
    /// The number of a property, `fallback` when unset.
    float GetFloat(const std::string& property, float fallback = 0) const;
    /// Sets the number of a property.
    void SetFloat(const std::string& property, float v);
    /// True when the property has a texture, colour or number (or is "_Color" / "_MainTex").
    bool HasProperty(const std::string& property) const;
    /// Every texture by property name.
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    /// A copy that shares nothing mutable with this one (textures are shared, as assets are).
    std::shared_ptr<Material> Clone() const;

    /// Loads a ".json" material under content; ContentError naming the file and field otherwise.
    static std::shared_ptr<Material> LoadAsset(const std::string& path);
    /// Reads a material from its JSON object; `ctx` names the place in errors.
    static std::shared_ptr<Material> FromJson(const Json& j, const ReadContext& ctx);
    /// The material as JSON (inline form), for copies that have no file of their own.
    Json ToJson() const;
    /// A material made in code.
    static std::shared_ptr<Material> Make(std::string name, Color color, std::string shader = "Standard");

private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

/// Material fields read a content path or an inline material object; a renderer's own copy writes itself
/// inline, so cloning an object keeps the copy's changes.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& v, const Json& j, const ReadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v, const WriteContext& ctx);
};

}  // namespace mm
