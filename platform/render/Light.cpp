/*
 * Gathers the sun, ambient light and fog of a frame into one SceneLighting. Skybox and ambient
 * colour live in one process-wide Settings object, which a SceneEnvironment fills in Awake and
 * puts back to defaults in OnDestroy. Lighting() starts from the strongest directional light and
 * the stored ambient, then lets properties of the skybox material override them one by one.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace mm {
namespace {

struct Settings {
    std::shared_ptr<Material> skybox;
    Color ambient{0.35f, 0.37f, 0.42f, 1};
};

Settings& Current() {
    static Settings settings;
    return settings;
}

}  // namespace

Light* Light::MainDirectional() {
    if (!Engine::HasCurrent()) return nullptr;
    Light* best = nullptr;
    Engine::Current().ForEachObjectOfType<Light>([&](Light* l) {
        // The strict comparison keeps the first light visited on a tie: intensities 1, 2, 2 give
        // the second.
        if (l->isActiveAndEnabled() && l->type == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
        return false;
    });
    return best;
}

void Light::Describe(TypeInfo<Light>& t) {
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

std::shared_ptr<Material>& RenderSettings::skybox() {
    return Current().skybox;
}
Color& RenderSettings::ambientLight() {
    return Current().ambient;
}
SceneLighting RenderSettings::Lighting() {
    SceneLighting out;
    if (const Light* light = Light::MainDirectional()) {
        out.sunDirection = light->transform()->forward();
        out.sunColor = light->color * light->intensity;
    }
    out.ambient = ambientLight();
    const Material* sky = skybox().get();
    // Without a skybox the fog fields keep SceneLighting's own defaults.
    if (!sky) return out;
    if (sky->HasProperty("_SunColor")) {
        const Color c = sky->GetColor("_SunColor");
        out.sunColor = c * sky->GetFloat("_SunIntensity", 1);
        // Intensity is meant for the colour alone, so alpha is set back to 1 after the product.
        out.sunColor.a = 1;
    }
    // One of the two angles is enough to replace the light's direction; with only _SunYaw = 90 the
    // turn is Euler(50, 90, 0).
    if (sky->HasProperty("_SunPitch") || sky->HasProperty("_SunYaw")) {
        const Quaternion turn = Quaternion::Euler(sky->GetFloat("_SunPitch", 50), sky->GetFloat("_SunYaw", 0), 0);
        out.sunDirection = (turn * Vector3::forward()).normalized();
    }
    if (sky->HasProperty("_AmbientColor")) out.ambient = sky->GetColor("_AmbientColor");
    out.fogDensity = std::max(0.0f, sky->GetFloat("_FogDensity", 0));
    out.fogColor = sky->HasProperty("_FogColor")       ? sky->GetColor("_FogColor")
                   : sky->HasProperty("_HorizonColor") ? sky->GetColor("_HorizonColor")
                                                       : Color::white();
    return out;
}

void RenderSettings::Reset() {
    // Assigning a fresh Settings also releases this reference to the skybox material.
    Current() = Settings();
}

void SceneEnvironment::Awake() {
    RenderSettings::skybox() = skybox;
    RenderSettings::ambientLight() = ambientLight;
}

void SceneEnvironment::OnDestroy() {
    RenderSettings::Reset();
}

void SceneEnvironment::Describe(TypeInfo<SceneEnvironment>& t) {
    t.Field("skybox", &SceneEnvironment::skybox).Field("ambientLight", &SceneEnvironment::ambientLight);
}

}  // namespace mm
