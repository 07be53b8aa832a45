// The other content files the game reads: materials, models, textures, sounds, sprites, the ad
// configuration asset and the ad networks' file, and the configuration files (ads, game, menus, layers,
// physics, navigation, the build list). Any bytes are written where each reader looks, beside the real
// content it may name, and every reader loads them or refuses them with a content error naming the file
// (the configuration readers that log instead keep their defaults).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/DataHandler.h"
#include "framework/GameConfig.h"
#include "menus/MenusConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Content.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavigationConfig.h"
#include "platform/packages/AdsMediation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace {

constexpr const char* kPath = "fuzz/Input.json";

// A reader that loads the file or refuses it with an error that names `name`.
template <class Load>
void LoadsOrNames(const char* name, Load load) {
    try {
        load();
    } catch (const mm::ContentError& e) {
        fuzz::Check(std::string_view(e.what()).find(name) != std::string_view::npos, "the error names the file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = fuzz::UseCopyOfContent();
    static const Adq::AdsSettings adsDefaults = Adq::AdsSettings::Current();
    static const std::string dburlDefault = Adq::DataHandler::dburl;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* file : {kPath, "config/ads.json", "config/game.json", "config/menus.json", "scenes/build.json"})
        fuzz::WriteFile(root / file, bytes);
    mm::ClearContentCache();

    LoadsOrNames(kPath, [] { mm::Material::LoadAsset(kPath); });
    LoadsOrNames(kPath, [] { mm::Model::LoadAsset(kPath); });
    LoadsOrNames(kPath, [] { mm::Texture::LoadAsset(kPath); });
    LoadsOrNames(kPath, [] { mm::AudioClip::LoadAsset(kPath); });
    LoadsOrNames(kPath, [] { mm::Sprite::LoadAsset(kPath); });
    LoadsOrNames(kPath, [] { Adq::DataHandler::LoadAsset(kPath); });
    LoadsOrNames(kPath, [] { mm::AdsMediationConfig::Load(kPath); });
    mm::Json layers;
    LoadsOrNames(kPath, [&] { layers = mm::LoadContentJson(kPath); });  // the parse names the file itself
    LoadsOrNames("config/layers.json", [&] { mm::ReadLayerNames(layers, "config/layers.json"); });
    LoadsOrNames("config/physics.json", [] { mm::PhysicsSettings::LoadFile(root / kPath, "config/physics.json"); });
    LoadsOrNames("config/navigation.json",
                 [] { mm::NavigationConfig::LoadFile(root / kPath, "config/navigation.json"); });
    LoadsOrNames("scenes/build.json", [] { mm::LoadBuildList(); });
    Adq::LoadAdsSettings();
    GameConfig::PrivacyPolicyUrl();
    mm::menus::MenusConfig::AppDetailsUrl("com.example.game");
    mm::menus::MenusConfig::DeveloperPageUrl();

    Adq::AdsSettings::Current() = adsDefaults;
    Adq::DataHandler::dburl = dburlDefault;
    mm::SetLayerNames({});
    mm::ClearLogHistory();
    return 0;
}
