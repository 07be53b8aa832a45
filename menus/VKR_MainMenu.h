#pragma once
// The main menu: on its first frame it makes sure the progress is loaded, applies the sound switch,
// starts the menu music once per visit cycle, shows the coin balance and re-arms the level-selection
// advertisement. Its operations are the menu's buttons: play, rate, more games, exit, reset, sound.
#include "framework/Scenes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class GameObject;
class Text;
}  // namespace mm

/// Main-menu screen controller.
class VKR_MainMenu : public mm::Behaviour {
public:
    mm::Ref<mm::GameObject> bgm;              ///< holder of the menu music (carries an AudioSource)
    mm::Ref<mm::GameObject> Logo;             ///< the title logo (carries a TweenAnimation restarted at start)
    Scenes NextScene = Scenes::SplashScreen;  ///< the scene the play button opens
    mm::Ref<mm::GameObject> HelpScreen;       ///< help panel, hidden at start
    mm::Ref<mm::GameObject> ExitDialogue;     ///< quit confirmation, hidden at start, shown by the back key
    mm::Ref<mm::Text> coins;                  ///< the coin balance

    /// Time scale 1, sound switch, progress loaded once, music, balance, panels, logo, advertisement re-armed.
    void Start() override;
    /// Shows the exit dialogue while the phone's back key is held.
    void Update() override;

    /// The sound switch as the global audio pause (paused when the sound is off).
    void CheckSound();
    /// Nothing: the menu itself shows no advertisement.
    void ShowAds();
    /// Loads NextScene, replacing the menu.
    void PlayBtn();
    /// Opens this game's page on the store.
    void ShowRateUs();
    /// Opens the publisher's page on the store.
    void MoreFunBtn();
    /// Asks the platform to quit.
    void Exit();
    /// Erases all progress: the save file is deleted and a fresh record loaded (and written); the balance
    /// on screen follows at once.
    void ResetSaveData();
    /// Stores the sound switch and applies it at once.
    void SoundSet(bool val);

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_MainMenu>& t);

private:
    void InitializeGame();
    void UpdateCurrency();
    void InitializeUI();
};
