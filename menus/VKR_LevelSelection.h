#pragma once
// Mode and level selection: four mode buttons choose survival, bus, robot or war; the level buttons of
// the scrollable list (objects named "1", "2", ...) are wired by this component and open as far as the
// chosen mode's progress allows. Choosing a level records it and loads the next screen behind a loading
// panel, optionally after an interstitial. On arrival from the main menu one interstitial is asked for.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scenes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class AsyncOperation;
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace mm

/// Level-selection screen controller.
class VKR_LevelSelection : public mm::Behaviour {
public:
    // ---- design-time ----
    Scenes PreviousScene = Scenes::SplashScreen;    ///< opened by the back button and the back key
    Scenes NextScene = Scenes::SplashScreen;        ///< loaded after a level is chosen
    bool Locked = false;                            ///< true: levels open by the mode's progress counter
    int PlayableLevels = 6;                         ///< buttons from the first that can ever be open
    mm::Ref<mm::GameObject> LoadingScreen;          ///< shown while the next scene loads
    mm::Ref<mm::Image> FillBar;                     ///< filled image in the loading panel, 0..1
    mm::Ref<mm::AudioSource> ButtonClick;           ///< click played by every level button
    int SequenceID = 0;                             ///< ad sequence of the entry interstitial
    bool LoadingSequence = false;                   ///< ask for an interstitial before loading
    int LoadingSequenceID = 0;                      ///< ad sequence of that interstitial
    std::vector<mm::Ref<mm::Button>> levelButtons;  ///< the level buttons, in any order
    mm::Ref<mm::RectTransform> contentRect;         ///< scroll content holding the level buttons
    // How the screen shows the player's choice and progress (none of it changes what can be pressed):
    std::vector<mm::Ref<mm::Image>> modeFaces;       ///< faces of the survival, bus, robot and war buttons
    mm::Color modeColor = mm::Color::white();        ///< face of a mode that is not chosen
    mm::Color chosenModeColor = mm::Color::white();  ///< face of the chosen mode
    mm::Ref<mm::GameObject> ModeHint;                ///< asks for a mode; shown until one is chosen
    std::string lockedBadge;                         ///< shown on a closed level's child "Badge" (a lock icon)
    std::string wonBadge;                            ///< shown on an open level already won (a check icon)

    // ---- run-time ----
    std::vector<mm::Ref<mm::Button>> LevelButtons;  ///< the wired level buttons sorted by level number
    std::shared_ptr<mm::AsyncOperation> async;      ///< the pending load of NextScene, none until a level is chosen

    /// Fill 0, time scale 1, sound switch, loading panel hidden, progress loaded once, buttons wired,
    /// the entry interstitial once per arrival from the main menu.
    void Start() override;
    /// The phone's back key; the loading bar.
    void Update() override;

    /// The sound switch as the global audio pause.
    void CheckSound();
    /// Records the level, shows the loading panel and starts the level-start sequence (once: presses
    /// while it runs are ignored).
    void PlayLevel(int level);
    /// Loads PreviousScene.
    void BackBtn();
    /// Mode buttons: set their mode's flag and clear the others, open the levels, scroll back.
    void SurvivalMode();
    void BusMode();
    void RobotMode();
    void WarMode();

    /// The level-start sequence: optional interstitial and 3 s of scaled time, then the load of NextScene.
    mm::Routine LevelStart();

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_LevelSelection>& t);

private:
    void InitializeGame();
    void CacheButtons();
    void ShowAds(int id);
    void LevelsInit();
    void SelectMode(bool survival, bool bus, bool robot, bool war);
    void ScrollBack();
    void ShowChoice();

    bool starting_ = false;  // the level-start sequence runs
};
