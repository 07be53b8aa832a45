#pragma once
// Robot selection: the player browses the robots one at a time (model, four attribute bars), plays an
// owned one or buys it with coins (saved at once), then picks a sky, and the gameplay scene loads
// behind a loading panel, optionally after an interstitial.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scenes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class AsyncOperation;
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace mm

/// One robot of the selection, in robot-index order (index 0 is the first robot).
struct PlayerAttributes {
    std::string Name;                      ///< robot name (not shown by the selection screen)
    std::string Info;                      ///< description (not shown by the selection screen)
    mm::Ref<mm::GameObject> PlayerObject;  ///< the robot's display model in the scene
    int Strength = 0;                      ///< attribute, 0..100
    int Speed = 0;                         ///< attribute, 0..100
    int Combo = 0;                         ///< attribute, 0..100
    int Stamina = 0;                       ///< attribute, 0..100
    bool Locked = false;                   ///< rewritten at each refresh: true while the robot is not owned
    int LevelRequired = 0;                 ///< content only; not tested by the screen
    int Price = 0;                         ///< price in coins

    /// Fields for content.
    static void Describe(mm::TypeInfo<PlayerAttributes>& t);
};

/// The widgets of the robot-selection screen.
struct Selection_Elements {
    mm::Ref<mm::GameObject> LoadingScreen;  ///< loading panel
    mm::Ref<mm::Slider> FillBar;            ///< loading progress, 0..1
    mm::Ref<mm::Image> Strength_Bar;        ///< filled image: Strength / 100
    mm::Ref<mm::Image> Speed_Bar;           ///< filled image: Speed / 100
    mm::Ref<mm::Image> Combo_Bar;           ///< filled image: Combo / 100
    mm::Ref<mm::Image> Stamina_Bar;         ///< filled image: Stamina / 100
    mm::Ref<mm::Text> InfoText;             ///< description text (content; not written by the screen)
    mm::Ref<mm::Button> PlayBtn;            ///< play button, interactable for an owned robot
    mm::Ref<mm::GameObject> NextBtn;        ///< next-robot button, hidden on the last robot
    mm::Ref<mm::GameObject> PrevBtn;        ///< previous-robot button, hidden on the first robot

    /// Fields for content.
    static void Describe(mm::TypeInfo<Selection_Elements>& t);
};

/// Robot-selection screen controller.
class VKR_PlayerSelection : public mm::Behaviour {
public:
    // ---- design-time ----
    mm::Ref<mm::GameObject> BuyBtn;               ///< buy button (a Button); its first child's Text shows the price
    mm::Ref<mm::Text> NameText;                   ///< shows the name of the robot on show (optional)
    mm::Ref<mm::Text> coins;                      ///< the coin balance
    mm::Ref<mm::GameObject> players;              ///< parent of the display models; hidden when play is pressed
    Scenes PreviousScene = Scenes::SplashScreen;  ///< opened by the back button
    Scenes NextScene = Scenes::SplashScreen;      ///< loaded after the sky is chosen
    Selection_Elements Selection_UI;              ///< the screen's widgets
    std::vector<PlayerAttributes> Players;        ///< the robots; no more than SaveData::Robots has entries
    bool LoadingSequence = false;                 ///< ask for an interstitial before loading
    int LoadingSequenceID = 0;                    ///< ad sequence of that interstitial

    // ---- run-time ----
    int current = 0;                            ///< index of the robot on show; 0 at every arrival
    std::shared_ptr<mm::AsyncOperation> async;  ///< the pending load of NextScene, none until a sky is chosen

    /// Time scale 1, sound switch, loading bar 0 and panel hidden, progress loaded once, robot 0 shown.
    void Start() override;
    /// The loading bar.
    void Update() override;

    /// The sound switch as the global audio pause.
    void CheckSound();
    /// The robot before the one on show (the button is hidden on the first).
    void Previous();
    /// The robot after the one on show (the button is hidden on the last).
    void Next();
    /// Buys the robot on show: owned, price paid, saved. Refused, with a warning, for an owned robot or a
    /// balance below the price (the buy button is hidden or disabled then; scripts may still call it).
    void Buy();
    /// Records the robot on show as the player's and hides the models; the sky choice loads the level.
    void PlayLevel();
    /// Records the sky, shows the loading panel and starts the level-start sequence (once).
    void SelectSky(int index);
    /// Loads PreviousScene.
    void BackBtn();

    /// The level-start sequence: optional interstitial and 3 s of scaled time, then the load of NextScene.
    mm::Routine LevelStart();

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_PlayerSelection>& t);

private:
    void InitializeGame();
    void GetPlayerInfo();
    void CheckCoins();
    void ShowAds(int id);
    PlayerAttributes& Robot(int index);
    bool Owned(int index) const;

    bool starting_ = false;  // the level-start sequence runs
};
