#pragma once
// Light and the scene's environment. A directional light shades lit materials (lambert); the ambient
// colour lights every side evenly; the sky material fills what no object covers.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace mm {

/// Kinds of light (only directional lights shade surfaces so far).
enum class LightType { Directional, Point, Spot };

/// A light; a directional one shines along its object's +Z.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;  ///< kind of light (content key "lightType")
    Color color = Color::white();             ///< light colour
    float intensity = 1;                      ///< brightness multiplier
    float range = 10;                         ///< reach of point and spot lights, metres

    /// The brightest active directional light of the loaded scenes, or null.
    static Light* MainDirectional();
    static void Describe(TypeInfo<Light>& t);
};

/// What lights the world in a frame: the sun, the light from every side, and the haze of distance.
struct SceneLighting {
    Vector3 sunDirection{0, -1, 0};   ///< the way the sunlight travels, unit length
    Color sunColor = Color::black();  ///< colour times intensity
    Color ambient = Color::black();   ///< light that reaches every side evenly
    Color fogColor = Color::white();  ///< what distant surfaces fade to
    float fogDensity = 0;             ///< per metre (exponential squared); 0: no fog
};

/// The drawing settings of the running scene: the sky and the ambient light. A scene sets them with a
/// SceneEnvironment object; code (the game's sky choice) may change them at any time.
///
/// A sky material may carry its own light, which then wins over the scene's: "_SunColor" (the sun's
/// colour) with "_SunIntensity", "_SunPitch" and "_SunYaw" (degrees, as a light object's X and Y turn),
/// "_AmbientColor", and "_FogDensity" with "_FogColor" (the horizon's colour when unset). So choosing a
/// night sky darkens the town and a dusk sky turns the sun low and orange.
struct RenderSettings {
    /// The light of this frame: the brightest directional light and the ambient light, after the sky's say.
    static SceneLighting Lighting();
    /// The sky material ("Skybox/Gradient" or "Skybox/Panoramic"); null: cameras clear to their colour.
    static std::shared_ptr<Material>& skybox();
    /// Light that reaches every surface from every side.
    static Color& ambientLight();
    /// Back to no sky and the default ambient (done when a scene's environment goes).
    static void Reset();
};

/// Scene content that sets RenderSettings when the scene starts.
class SceneEnvironment : public Behaviour {
public:
    std::shared_ptr<Material> skybox;            ///< the scene's sky
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};  ///< the scene's ambient light

    void Awake() override;
    /// The scene's sky and light leave with it.
    void OnDestroy() override;
    static void Describe(TypeInfo<SceneEnvironment>& t);
};

}  // namespace mm
