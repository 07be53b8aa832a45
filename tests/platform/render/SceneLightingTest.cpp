// The light of a frame: the scene's sun and ambient light, and what a sky that carries its own light
// changes of them; the game's three skies light the town as day, dusk and night.
#include <cmath>
#include <filesystem>

#include "platform/render/Light.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

float Brightness(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class SceneLightingTest : public RenderFixture {
protected:
    SceneLightingTest() {
        sun = Make<Light>("Sun");
        sun->color = Color(1, 0.5f, 0.25f, 1);
        sun->intensity = 2;
        sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
        RenderSettings::ambientLight() = Color(0.1f, 0.2f, 0.3f, 1);
    }
    ~SceneLightingTest() override { RenderSettings::Reset(); }

    Light* sun = nullptr;
};

TEST_F(SceneLightingTest, WithoutALitSkyTheSceneLightsTheWorld) {
    const SceneLighting l = RenderSettings::Lighting();
    EXPECT_NEAR(l.sunDirection.y, -1, 1e-4);
    EXPECT_FLOAT_EQ(l.sunColor.r, 2);
    EXPECT_FLOAT_EQ(l.sunColor.g, 1);
    EXPECT_FLOAT_EQ(l.ambient.b, 0.3f);
    EXPECT_EQ(l.fogDensity, 0) << "no sky, no fog";

    // A sky of colours only leaves the light alone; its horizon is what distance fades to.
    auto sky = Material::Make("Plain", Color::white(), "Skybox/Gradient");
    sky->SetColor("_HorizonColor", Color(0.9f, 0.8f, 0.7f, 1));
    sky->SetFloat("_FogDensity", 0.01f);
    RenderSettings::skybox() = sky;
    const SceneLighting p = RenderSettings::Lighting();
    EXPECT_FLOAT_EQ(p.sunColor.r, 2);
    EXPECT_FLOAT_EQ(p.ambient.g, 0.2f);
    EXPECT_FLOAT_EQ(p.fogDensity, 0.01f);
    EXPECT_FLOAT_EQ(p.fogColor.g, 0.8f);
}

TEST_F(SceneLightingTest, ASkyWithItsOwnLightWinsOverTheScene) {
    struct Case {
        const char* what;
        bool sceneSun;  // whether the scene has a sun of its own
    };
    for (const Case c : {Case{"over the scene's sun", true}, Case{"with no sun in the scene", false}}) {
        SCOPED_TRACE(c.what);
        sun->SetEnabled(c.sceneSun);
        auto sky = Material::Make("Dusk", Color::white(), "Skybox/Gradient");
        sky->SetColor("_SunColor", Color(1, 0.6f, 0.3f, 1));
        sky->SetFloat("_SunIntensity", 0.5f);
        sky->SetFloat("_SunPitch", 30);
        sky->SetFloat("_SunYaw", 90);  // shining towards +X, 30 degrees down
        sky->SetColor("_AmbientColor", Color(0.3f, 0.2f, 0.25f, 1));
        sky->SetColor("_FogColor", Color(0.5f, 0.4f, 0.3f, 1));
        sky->SetFloat("_FogDensity", -1);  // nonsense: no fog rather than a glowing world
        RenderSettings::skybox() = sky;
        const SceneLighting l = RenderSettings::Lighting();
        EXPECT_FLOAT_EQ(l.sunColor.r, 0.5f);
        EXPECT_FLOAT_EQ(l.sunColor.b, 0.15f);
        EXPECT_NEAR(l.sunDirection.x, std::cos(30 * Mathf::Deg2Rad), 1e-4);
        EXPECT_NEAR(l.sunDirection.y, -0.5f, 1e-4);
        EXPECT_NEAR(l.sunDirection.z, 0, 1e-4);
        EXPECT_FLOAT_EQ(l.ambient.r, 0.3f);
        EXPECT_FLOAT_EQ(l.fogColor.r, 0.5f) << "its own fog colour wins over the horizon";
        EXPECT_EQ(l.fogDensity, 0);
    }
}

TEST_F(SceneLightingTest, TheGameSkiesLightTheTownAsDayDuskAndNight) {
    SetContentRoot(std::filesystem::path(MM_TEST_FIXTURES) / ".." / ".." / "content");
    float light[3] = {};
    const char* skies[3] = {"materials/SkyDay.json", "materials/SkyDusk.json", "materials/SkyNight.json"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(skies[i]);
        RenderSettings::skybox() = Material::LoadAsset(skies[i]);
        const SceneLighting l = RenderSettings::Lighting();
        // A ground facing up: ambient plus the sun at its angle.
        light[i] = Brightness(l.ambient) + Brightness(l.sunColor) * std::max(0.0f, -l.sunDirection.y);
        EXPECT_GT(l.fogDensity, 0) << "every sky hazes the distance in its own colour";
        EXPECT_LT(l.sunDirection.y, 0) << "the sun shines down";
    }
    EXPECT_LT(light[1], light[0] * 0.8f) << "dusk is dimmer than day";
    EXPECT_LT(light[2], light[0] * 0.3f) << "night is far darker than day";
}

}  // namespace
}  // namespace mm::test
