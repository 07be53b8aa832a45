#include "platform/render/Light.h"

#include "platform/core/Engine.h"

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
    for (Light* l : Engine::Current().FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled() && l->type == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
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
void RenderSettings::Reset() {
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
