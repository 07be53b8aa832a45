#include "framework/ConscentScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/services/Settings.h"
#include "platform/services/WebOpener.h"
#include "framework/GameConfig.h"

namespace {

// Stored-settings key of the acceptance; only its presence counts.
constexpr const char* kConsentKey = "LinkTrue";
// The consent screen is outside the scene catalogue and names its successor literally.
constexpr const char* kNextScene = "SplashScreen";

}  // namespace

void ConscentScene::Start() {
    if (mm::Settings().HasKey(kConsentKey)) {
        mm::SceneManager::LoadScene(kNextScene);
        return;
    }
    panel->SetActive(true);
}

void ConscentScene::Accept() {
    mm::Settings().SetInt(kConsentKey, 1);
    mm::SceneManager::LoadScene(kNextScene);
}

void ConscentScene::PrivacyLink() {
    if (auto url = GameConfig::PrivacyPolicyUrl()) mm::OpenURL(*url);
}

void ConscentScene::Describe(mm::TypeInfo<ConscentScene>& t) {
    t.Field("panel", &ConscentScene::panel)
        .Op("Accept", &ConscentScene::Accept)
        .Op("PrivacyLink", &ConscentScene::PrivacyLink);
}
