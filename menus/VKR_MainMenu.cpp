/*
 * Sets up the main menu from session flags and the saved balance, and offers its buttons' actions.
 * Start makes sure a save record is there before the balance is drawn from it. Two GameManager
 * flags link visits and screens: SeesionOver holds back a repeated music start, and inLevel tells
 * the level selection whether to ask for its interstitial.
 */
#include "menus/VKR_MainMenu.h"

#include <string>

#include "framework/GameManager.h"
#include "framework/SaveData.h"
#include "framework/ScreenStart.h"
#include "framework/VKR_SaveLoad.h"
#include "menus/MenuScreen.h"
#include "menus/MenusConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/Tween.h"
#include "platform/services/Application.h"
#include "platform/services/WebOpener.h"
#include "platform/ui/Text.h"

void VKR_MainMenu::Start() {
    mm::Time::SetTimeScale(1);
    CheckSound();
    // Has to precede UpdateCurrency, which reads the balance through SaveData::Instance.
    if (!GameManager::Instance().Initialized) InitializeGame();
    GameManager& session = GameManager::Instance();
    // The flag is kept in the session, not in this component, so a later visit with it still set
    // does not start the music again.
    if (!session.SeesionOver) {
        session.SeesionOver = true;
        bgm->RequireComponent<mm::AudioSource>("AudioSource for VKR_MainMenu.bgm").Play();
    }
    UpdateCurrency();
    InitializeUI();
    Logo->RequireComponent<mm::TweenAnimation>("TweenAnimation for VKR_MainMenu.Logo").Restart();
    // VKR_LevelSelection::Start asks for its interstitial only while this is false, and sets it
    // back to true.
    if (session.inLevel) session.inLevel = false;
}

void VKR_MainMenu::Update() {
    if (mm::menus::BackKeyHeld()) mm::menus::SetShown(ExitDialogue, true);
}

void VKR_MainMenu::CheckSound() {
    mm::menus::ApplySoundSwitch();
}

void VKR_MainMenu::InitializeGame() {
    InitializeSession();
}

void VKR_MainMenu::UpdateCurrency() {
    coins->text = std::to_string(SaveData::Instance->Coins);
}

void VKR_MainMenu::InitializeUI() {
    mm::menus::SetShown(HelpScreen, false);
    mm::menus::SetShown(ExitDialogue, false);
}

void VKR_MainMenu::ShowAds() {}

void VKR_MainMenu::PlayBtn() {
    LoadScene(NextScene);
}

void VKR_MainMenu::ShowRateUs() {
    // With no address to give, the optional is empty and the press does nothing; MoreFunBtn works
    // the same way.
    if (const auto url = mm::menus::MenusConfig::AppDetailsUrl(mm::App().identifier())) mm::OpenURL(*url);
}

void VKR_MainMenu::MoreFunBtn() {
    if (const auto url = mm::menus::MenusConfig::DeveloperPageUrl()) mm::OpenURL(*url);
}

void VKR_MainMenu::Exit() {
    mm::App().Quit();
}

// The order matters: the stored progress is deleted before LoadProgress, which would otherwise
// bring it back, and a new default record is in place before that call. References to the old
// SaveData must not be kept across this method.
void VKR_MainMenu::ResetSaveData() {
    SaveData::Instance = nullptr;
    VKR_SaveLoad::DeleteProgress();
    SaveData::Instance = std::make_shared<SaveData>();
    VKR_SaveLoad::LoadProgress();
    // The balance shown must not outlive the progress it belonged to.
    UpdateCurrency();
}

void VKR_MainMenu::SoundSet(bool val) {
    // Only the flag: the audio pause follows it when the next screen checks the sound at its start.
    GameManager::Instance().SoundOn = val;
}

// SoundSet is registered as an operation, so content can hand it the switch's new state.
void VKR_MainMenu::Describe(mm::TypeInfo<VKR_MainMenu>& t) {
    t.Field("bgm", &VKR_MainMenu::bgm)
        .Field("Logo", &VKR_MainMenu::Logo)
        .Field("NextScene", &VKR_MainMenu::NextScene)
        .Field("HelpScreen", &VKR_MainMenu::HelpScreen)
        .Field("ExitDialogue", &VKR_MainMenu::ExitDialogue)
        .Field("coins", &VKR_MainMenu::coins)
        .Op("CheckSound", &VKR_MainMenu::CheckSound)
        .Op("ShowAds", &VKR_MainMenu::ShowAds)
        .Op("PlayBtn", &VKR_MainMenu::PlayBtn)
        .Op("ShowRateUs", &VKR_MainMenu::ShowRateUs)
        .Op("MoreFunBtn", &VKR_MainMenu::MoreFunBtn)
        .Op("Exit", &VKR_MainMenu::Exit)
        .Op("ResetSaveData", &VKR_MainMenu::ResetSaveData)
        .Op("SoundSet", &VKR_MainMenu::SoundSet);
}
