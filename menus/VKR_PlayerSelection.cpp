/*
 * Lets the player browse, buy and pick a robot, then pick a sky, which starts the load. The index
 * current drives it all: Previous, Next and Buy change the state and call GetPlayerInfo to redraw
 * from Players and the save record. PlayLevel stores the robot and hides the players object, and
 * SelectSky stores the sky and runs LevelStart, whose load Update shows on the bar. Players and
 * SaveData::Robots are matched by index, so their orders must agree.
 */
#include "menus/VKR_PlayerSelection.h"

#include <stdexcept>

#include "framework/GameManager.h"
#include "framework/SaveData.h"
#include "framework/ScreenStart.h"
#include "framework/VKR_AdsManager.h"
#include "framework/VKR_SaveLoad.h"
#include "menus/MenuScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// These entries are authored content; Locked is the exception in use, as GetPlayerInfo overwrites
// it from the save record for the robot on show.
void PlayerAttributes::Describe(mm::TypeInfo<PlayerAttributes>& t) {
    t.Field("Name", &PlayerAttributes::Name)
        .Field("Info", &PlayerAttributes::Info)
        .Field("PlayerObject", &PlayerAttributes::PlayerObject)
        .Field("Strength", &PlayerAttributes::Strength)
        .Field("Speed", &PlayerAttributes::Speed)
        .Field("Combo", &PlayerAttributes::Combo)
        .Field("Stamina", &PlayerAttributes::Stamina)
        .Field("Locked", &PlayerAttributes::Locked)
        .Field("LevelRequired", &PlayerAttributes::LevelRequired)
        .Field("Price", &PlayerAttributes::Price);
}

void Selection_Elements::Describe(mm::TypeInfo<Selection_Elements>& t) {
    t.Field("LoadingScreen", &Selection_Elements::LoadingScreen)
        .Field("FillBar", &Selection_Elements::FillBar)
        .Field("Strength_Bar", &Selection_Elements::Strength_Bar)
        .Field("Speed_Bar", &Selection_Elements::Speed_Bar)
        .Field("Combo_Bar", &Selection_Elements::Combo_Bar)
        .Field("Stamina_Bar", &Selection_Elements::Stamina_Bar)
        .Field("InfoText", &Selection_Elements::InfoText)
        .Field("PlayBtn", &Selection_Elements::PlayBtn)
        .Field("NextBtn", &Selection_Elements::NextBtn)
        .Field("PrevBtn", &Selection_Elements::PrevBtn);
}

void VKR_PlayerSelection::Start() {
    mm::Time::SetTimeScale(1);
    CheckSound();
    Selection_UI.FillBar->SetValue(0);
    mm::menus::SetShown(Selection_UI.LoadingScreen, false);
    // Must come before the two calls below, since both read SaveData::Instance.
    if (!GameManager::Instance().Initialized) InitializeGame();
    GetPlayerInfo();
    CheckCoins();
}

void VKR_PlayerSelection::Update() {
    if (async) Selection_UI.FillBar->SetValue(mm::menus::LoadingFill(async->progress()));
}

void VKR_PlayerSelection::CheckSound() {
    mm::menus::ApplySoundSwitch();
}

void VKR_PlayerSelection::InitializeGame() {
    InitializeSession();
}

// Bounds-checked access to Players. An empty list makes every index fail, so GetPlayerInfo throws
// when there are no robots.
PlayerAttributes& VKR_PlayerSelection::Robot(int index) {
    if (index < 0 || index >= static_cast<int>(Players.size()))
        throw std::out_of_range(DebugName() + ": no robot " + std::to_string(index) + " (Players has " +
                                std::to_string(Players.size()) + " entries)");
    return Players[static_cast<size_t>(index)];
}

// Checked separately from Robot because the save record has its own length: adding an entry to
// Players without one in Robots ends here with an exception, not a read past the end.
bool VKR_PlayerSelection::Owned(int index) const {
    const std::vector<bool>& robots = SaveData::Instance->Robots;
    if (index < 0 || index >= static_cast<int>(robots.size()))
        throw std::out_of_range(DebugName() + ": robot " + std::to_string(index) +
                                " has no ownership entry (the save record has " + std::to_string(robots.size()) + ")");
    return robots[static_cast<size_t>(index)];
}

// Redraws the whole screen for current: the model, bars, price, name, the play or buy button, and
// the arrows. It keeps nothing from the previous robot, so it can be called after any change of
// index, ownership or balance.
void VKR_PlayerSelection::GetPlayerInfo() {
    const int c = current;
    for (size_t i = 0; i < Players.size(); ++i) mm::menus::SetShown(Players[i].PlayerObject, static_cast<int>(i) == c);

    PlayerAttributes& robot = Robot(c);
    // Stats are authored on a scale to 100 and the bar takes a fraction: a Strength of 75 fills
    // 0.75 of it.
    Selection_UI.Strength_Bar->SetFillAmount(static_cast<float>(robot.Strength) / 100.0f);
    Selection_UI.Speed_Bar->SetFillAmount(static_cast<float>(robot.Speed) / 100.0f);
    Selection_UI.Combo_Bar->SetFillAmount(static_cast<float>(robot.Combo) / 100.0f);
    Selection_UI.Stamina_Bar->SetFillAmount(static_cast<float>(robot.Stamina) / 100.0f);

    // The price label is found by position, so the first child of BuyBtn must be the object with
    // the Text; putting another child before it breaks this lookup.
    BuyBtn->transform()->GetChild(0)->gameObject()->RequireComponent<mm::Text>("Text for the price on BuyBtn").text =
        std::to_string(robot.Price);
    if (mm::Text* name = NameText.Get()) name->text = robot.Name;

    // Ownership comes from the save record alone; the authored Locked value does not decide it.
    if (Owned(c)) {
        robot.Locked = false;
        Selection_UI.PlayBtn->interactable = true;
        Selection_UI.PlayBtn->gameObject()->SetActive(true);
        mm::menus::SetShown(BuyBtn, false);
    } else {
        robot.Locked = true;
        Selection_UI.PlayBtn->interactable = false;
        // One of the two buttons at a time: the buy button takes the play button's place.
        Selection_UI.PlayBtn->gameObject()->SetActive(false);
        // An exact balance is enough: with 500 coins a price of 500 can be pressed, a price of 501
        // cannot. Buy applies the same limit.
        BuyBtn->RequireComponent<mm::Button>("Button for VKR_PlayerSelection.BuyBtn").interactable =
            SaveData::Instance->Coins >= robot.Price;
        mm::menus::SetShown(BuyBtn, true);
    }

    // With 3 robots, index 0 hides the previous arrow and index 2 the next one. Previous and Next
    // do not check the range themselves, so these two lines keep current inside the list.
    mm::menus::SetShown(Selection_UI.PrevBtn, c > 0);
    mm::menus::SetShown(Selection_UI.NextBtn, c < static_cast<int>(Players.size()) - 1);
}

void VKR_PlayerSelection::CheckCoins() {
    coins->text = std::to_string(SaveData::Instance->Coins);
}

void VKR_PlayerSelection::ShowAds(int id) {
    VKR_AdsManager::ShowInterstitial(id);
}

// Moves the index first and then redraws. Called at index 0, it would leave current at -1 and
// Robot would throw.
void VKR_PlayerSelection::Previous() {
    current -= 1;
    GetPlayerInfo();
}

void VKR_PlayerSelection::Next() {
    current += 1;
    GetPlayerInfo();
}

// Robot and Owned both check current against their lists before anything is changed, so the direct
// write into Robots further down is within range.
void VKR_PlayerSelection::Buy() {
    const PlayerAttributes& robot = Robot(current);
    SaveData& save = *SaveData::Instance;
    // The button is hidden for an owned robot and disabled below the price; a direct call must not buy
    // twice or run the balance below zero either.
    if (Owned(current) || save.Coins < robot.Price) {
        mm::LogWarning(DebugName() + ": robot " + std::to_string(current) + " cannot be bought (" +
                       (Owned(current)
                            ? std::string("already owned")
                            : "price " + std::to_string(robot.Price) + ", balance " + std::to_string(save.Coins)) +
                       ")");
        return;
    }
    save.Robots[static_cast<size_t>(current)] = true;
    save.Coins -= robot.Price;
    // Saved after both changes, so the stored progress has the robot and the payment together: a
    // balance of 450 and a price of 300 are written as owned with 150 left.
    VKR_SaveLoad::SaveProgress();
    // Swaps the buy button for the play button now that Owned is true; CheckCoins then shows the
    // reduced balance.
    GetPlayerInfo();
    CheckCoins();
}

// Loads nothing despite its name: it records the robot and hides the players object, and the load
// waits for SelectSky.
void VKR_PlayerSelection::PlayLevel() {
    GameManager::Instance().CurrentPlayer = current;
    mm::menus::SetShown(players, false);
}

void VKR_PlayerSelection::SelectSky(int index) {
    // One level-start at a time: a second sky press while the first loads would start a second load.
    if (starting_) return;
    GameManager::Instance().SkyIndex = index;
    mm::menus::SetShown(Selection_UI.LoadingScreen, true);
    // Set before the coroutine starts, so a further press returns at the check above. It is not
    // set back while this component lives.
    starting_ = true;
    StartCoroutine(LevelStart());
}

// Registered as an operation as well, hence its own setting of starting_. The async member is
// handed over for the load, and Update reads its progress from there.
mm::Routine VKR_PlayerSelection::LevelStart() {
    starting_ = true;
    return mm::menus::LoadNextBehindLoadingScreen(LoadingSequence, LoadingSequenceID, NextScene, async);
}

void VKR_PlayerSelection::BackBtn() {
    LoadScene(PreviousScene);
}

// Registering current lets content choose the robot shown first. Take care with players, the
// object that PlayLevel hides, and Players, the robot list: only the case differs.
void VKR_PlayerSelection::Describe(mm::TypeInfo<VKR_PlayerSelection>& t) {
    t.Field("BuyBtn", &VKR_PlayerSelection::BuyBtn)
        .Field("NameText", &VKR_PlayerSelection::NameText)
        .Field("coins", &VKR_PlayerSelection::coins)
        .Field("players", &VKR_PlayerSelection::players)
        .Field("PreviousScene", &VKR_PlayerSelection::PreviousScene)
        .Field("NextScene", &VKR_PlayerSelection::NextScene)
        .Field("Selection_UI", &VKR_PlayerSelection::Selection_UI)
        .Field("Players", &VKR_PlayerSelection::Players)
        .Field("LoadingSequence", &VKR_PlayerSelection::LoadingSequence)
        .Field("LoadingSequenceID", &VKR_PlayerSelection::LoadingSequenceID)
        .Field("current", &VKR_PlayerSelection::current)
        .Op("CheckSound", &VKR_PlayerSelection::CheckSound)
        .Op("Previous", &VKR_PlayerSelection::Previous)
        .Op("Next", &VKR_PlayerSelection::Next)
        .Op("Buy", &VKR_PlayerSelection::Buy)
        .Op("PlayLevel", &VKR_PlayerSelection::PlayLevel)
        .Op("SelectSky", &VKR_PlayerSelection::SelectSky)
        .Op("BackBtn", &VKR_PlayerSelection::BackBtn)
        .Op("LevelStart", &VKR_PlayerSelection::LevelStart);
}
