#include "app/BackKey.h"

#include <initializer_list>
#include <string>

#include "app/ScriptActions.h"
#include "menus/SettingsMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/packages/AdsMediationPanels.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"

namespace mm::app {
namespace {

GameObject* Shown(const std::string& path) {
    GameObject* go = Engine::Current().FindByPath(path, false);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Presses the first of these buttons that is on screen and clickable.
bool PressFirst(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        GameObject* go = Shown(path);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        if (button && button->IsClickable()) return PressButton(*go).empty();
    }
    return false;
}

// An ad on top: its close button, once it may be closed.
bool CloseAd() {
    for (GameObject* go : Engine::Current().HierarchyOrder()) {
        if (go->name != "CloseButton" || !go->activeInHierarchy()) continue;
        for (Transform* t = go->transform(); t; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (g->name == "PromotionScreen" || g->GetComponent<AdsMediationAdPanel>()) {
                Button* button = go->GetComponent<Button>();
                if (button && button->IsClickable()) PressButton(*go);
                return true;  // an ad still counting down keeps the key to itself
            }
        }
    }
    return false;
}

}  // namespace

void GoBack() {
    if (SettingsMenu::KeepsBackKey()) return;  // a binding waiting for its key takes Escape as "cancel"
    if (CloseAd()) return;
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene == "GamePlay") {
        if (Shown("Canvas/LevelComplete") || Shown("Canvas/FinalComplete") || Shown("Canvas/LevelFailed")) return;
        PressFirst({"Canvas/SettingsPanel/CloseButton", "Canvas/HelpScreen/CloseButton", "Canvas/GameExit/NoButton",
                    "Canvas/TutorialScreen/CloseButton", "Canvas/PauseMenu/ResumeButton", "Canvas/PauseButton"});
    } else if (scene == "MainMenu") {
        if (PressFirst({"Canvas/SettingsPanel/CloseButton", "Canvas/HelpScreen/CloseButton",
                        "Canvas/StorePanel/CloseButton", "Canvas/OfferPanel/CloseButton",
                        "Canvas/ExitDialogue/NoButton"}))
            return;
        if (GameObject* dialog = Engine::Current().FindByPath("Canvas/ExitDialogue", true)) dialog->SetActive(true);
    } else if (scene == "LevelSelection" || scene == "PlayerSelection") {
        PressFirst({"Canvas/BackButton"});
    } else {
        // The consent and splash screens: nothing to go back to.
        App().Quit(0);
    }
}

}  // namespace mm::app
