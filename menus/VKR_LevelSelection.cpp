/*
 * Runs the level screen from the mode flags and level number kept in GameManager and the progress
 * counters in SaveData. Start prepares the session and has CacheButtons wire the level buttons. A
 * mode press goes through SelectMode, which rewrites the flags, and LevelsInit, which decides what
 * is open before ShowChoice draws it. A level press goes through PlayLevel to LevelStart, and
 * Update then shows the load's progress on the bar.
 */
#include "menus/VKR_LevelSelection.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "framework/GameManager.h"
#include "framework/SaveData.h"
#include "framework/ScreenStart.h"
#include "framework/VKR_AdsManager.h"
#include "menus/MenuScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

void VKR_LevelSelection::Start() {
    FillBar->SetFillAmount(0);
    // Set before any level can be chosen: the pause inside LevelStart counts scaled time and would
    // not end at a time scale of 0.
    mm::Time::SetTimeScale(1);
    CheckSound();
    mm::menus::SetShown(LoadingScreen, false);
    if (!GameManager::Instance().Initialized) InitializeGame();
    // Must come before the loop below, which walks the sorted LevelButtons that this call fills.
    CacheButtons();
    // Buttons past the last playable level never open: they are not shown at all.
    for (size_t i = 0; i < LevelButtons.size(); ++i)
        if (static_cast<int>(i) >= PlayableLevels) LevelButtons[i]->gameObject()->SetActive(false);
    GameManager& session = GameManager::Instance();
    // The flag lives in the session and VKR_MainMenu::Start clears it, so coming back here from
    // another screen without passing the main menu asks for no second interstitial.
    if (!session.inLevel) {
        VKR_AdsManager::ShowInterstitial(SequenceID);
        session.inLevel = true;
    }
}

void VKR_LevelSelection::Update() {
    if (mm::menus::BackKeyHeld()) LoadScene(PreviousScene);
    // The bar stays at the 0 set in Start until the level-start sequence has a load to report.
    if (async) FillBar->SetFillAmount(mm::menus::LoadingFill(async->progress()));
}

void VKR_LevelSelection::CheckSound() {
    mm::menus::ApplySoundSwitch();
}

void VKR_LevelSelection::InitializeGame() {
    InitializeSession();
}

// Builds LevelButtons from the authored levelButtons in three steps: collect the buttons with a
// usable number, sort them, then attach the listeners. It appends to LevelButtons and adds
// listeners without removing earlier ones, so it must run once per screen.
void VKR_LevelSelection::CacheButtons() {
    // A button whose object name is no level number cannot take part in the order: it is reported and
    // left unwired, and the others still work.
    std::vector<std::pair<int, mm::Ref<mm::Button>>> numbered;
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        mm::Button* button = levelButtons[i].Get();
        if (!button) {
            mm::LogError(DebugName() + ": levelButtons[" + std::to_string(i) + "] is not set; it is left out");
            continue;
        }
        const std::optional<int> number = mm::menus::ParseLevelNumber(button->name());
        if (!number) {
            mm::LogError(DebugName() + ": level button " + button->gameObject()->Path() + " is named \"" +
                         button->name() + "\", not a level number; it is left unwired");
            continue;
        }
        numbered.emplace_back(*number, button);
    }
    // Only the numbers are compared, and the sort is stable, so two buttons with the same number
    // keep their order from levelButtons.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [number, button] : numbered) LevelButtons.push_back(button);

    const mm::Ref<VKR_LevelSelection> self = this;
    for (size_t k = 0; k < LevelButtons.size(); ++k) {
        // The level comes from the place in the sorted list, not from the name: buttons named 1, 2
        // and 4 start levels 1, 2 and 3. It is captured by value, so each button keeps its own
        // number.
        const int level = static_cast<int>(k) + 1;
        LevelButtons[k]->onClick.AddListener([self, level] { self->PlayLevel(level); });
        // Kept apart from the level start, so a press that PlayLevel ignores still clicks.
        LevelButtons[k]->onClick.AddListener([self] { self->ButtonClick->Play(); });
    }
}

void VKR_LevelSelection::ShowAds(int id) {
    VKR_AdsManager::ShowInterstitial(id);
}

// Works out how many buttons, counted from the first, can be pressed. Unlocked screens open
// PlayableLevels of them; locked ones open as many as the chosen mode's counter says, capped at
// PlayableLevels, and none without a mode. With a counter of 4 and 6 playable levels, indices 0 to
// 3 open, which are levels 1 to 4.
void VKR_LevelSelection::LevelsInit() {
    const GameManager& session = GameManager::Instance();
    int open = PlayableLevels;
    if (Locked) {
        for (auto& button : LevelButtons) button->interactable = false;
        const SaveData& save = *SaveData::Instance;
        if (session.survivalMode)
            open = std::min(save.Level, PlayableLevels);
        else if (session.busMode)
            open = std::min(save.LevelBus, PlayableLevels);
        else if (session.robotMode)
            open = std::min(save.LevelRobot, PlayableLevels);
        else if (session.warMode)
            open = std::min(save.LevelWar, PlayableLevels);
        else
            open = 0;
    }
    for (size_t i = 0; i < LevelButtons.size(); ++i) LevelButtons[i]->interactable = static_cast<int>(i) < open;
    ShowChoice();
}

// Draws the mode faces, the hint and the badges. It reads each button's interactable state, so it
// has to run after LevelsInit has set it.
void VKR_LevelSelection::ShowChoice() {
    const GameManager& session = GameManager::Instance();
    // The order survival, bus, robot, war is shared by modes, counters and the authored modeFaces;
    // a new mode must take the same place in all three.
    const bool modes[] = {session.survivalMode, session.busMode, session.robotMode, session.warMode};
    const SaveData& save = *SaveData::Instance;
    const int counters[] = {save.Level, save.LevelBus, save.LevelRobot, save.LevelWar};
    // -1 stands for no mode. The search stops at the first set flag, in the same order of
    // preference as LevelsInit.
    int chosen = -1;
    for (int m = 0; m < 4 && chosen < 0; ++m)
        if (modes[m]) chosen = m;
    // Unset entries are skipped, and with chosen at -1 every face gets modeColor.
    for (size_t m = 0; m < modeFaces.size(); ++m)
        if (mm::Image* face = modeFaces[m].Get())
            face->color = static_cast<int>(m) == chosen ? chosenModeColor : modeColor;
    if (ModeHint.Alive()) ModeHint->SetActive(chosen < 0);
    // A level below the mode's counter has been won: the counter rose past it.
    const int won = chosen < 0 ? 0 : counters[chosen] - 1;
    // With a counter of 4, won is 3: open levels 1 to 3 get wonBadge, level 4 gets an empty text
    // because it is open but not yet won, and closed ones get lockedBadge.
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        mm::Transform* badge = LevelButtons[i]->transform()->Find("Badge");
        mm::Text* text = badge ? badge->gameObject()->GetComponent<mm::Text>() : nullptr;
        // The badge is optional: a button without a child of that name, or whose child has no
        // Text, is left as it is.
        if (!text) continue;
        const bool open = LevelButtons[i]->interactable;
        text->text = !open ? lockedBadge : static_cast<int>(i) < won ? wonBadge : std::string();
    }
}

void VKR_LevelSelection::PlayLevel(int level) {
    // One level-start at a time: a second press while the first loads would start a second load.
    if (starting_) return;
    // Written before the sequence starts, so the choice is in the session by the time the next
    // scene loads.
    GameManager::Instance().CurrentLevel = level;
    mm::menus::SetShown(LoadingScreen, true);
    starting_ = true;
    StartCoroutine(LevelStart());
}

// Also registered as an operation, so it sets starting_ itself; a start that bypasses PlayLevel
// then blocks later level presses too. Nothing sets the flag back while this component lives.
mm::Routine VKR_LevelSelection::LevelStart() {
    starting_ = true;
    return mm::menus::LoadNextBehindLoadingScreen(LoadingSequence, LoadingSequenceID, NextScene, async);
}

void VKR_LevelSelection::BackBtn() {
    LoadScene(PreviousScene);
}

// The flags must be written first, since LevelsInit and ShowChoice read the mode from the session
// and not from these parameters.
void VKR_LevelSelection::SelectMode(bool survival, bool bus, bool robot, bool war) {
    GameManager& session = GameManager::Instance();
    session.survivalMode = survival;
    session.busMode = bus;
    session.robotMode = robot;
    session.warMode = war;
    LevelsInit();
    ScrollBack();
}

void VKR_LevelSelection::SurvivalMode() {
    SelectMode(true, false, false, false);
}
void VKR_LevelSelection::BusMode() {
    SelectMode(false, true, false, false);
}
void VKR_LevelSelection::RobotMode() {
    SelectMode(false, false, true, false);
}
void VKR_LevelSelection::WarMode() {
    SelectMode(false, false, false, true);
}

void VKR_LevelSelection::ScrollBack() {
    // Back to the first level: the strip's start at the left edge of its viewport.
    mm::RectTransform& content = *contentRect;
    content.anchoredPosition.x = 0;
    // The content needs no ScrollRect above it; without one, only the position set above applies.
    if (mm::ScrollRect* scroll = content.GetComponentInParent<mm::ScrollRect>())
        scroll->SetHorizontalNormalizedPosition(0);
}

// Two names differ only in case: levelButtons is the authored list and is registered here, while
// LevelButtons is the sorted result of CacheButtons and is not.
void VKR_LevelSelection::Describe(mm::TypeInfo<VKR_LevelSelection>& t) {
    t.Field("PreviousScene", &VKR_LevelSelection::PreviousScene)
        .Field("NextScene", &VKR_LevelSelection::NextScene)
        .Field("Locked", &VKR_LevelSelection::Locked)
        .Field("PlayableLevels", &VKR_LevelSelection::PlayableLevels)
        .Field("LoadingScreen", &VKR_LevelSelection::LoadingScreen)
        .Field("FillBar", &VKR_LevelSelection::FillBar)
        .Field("modeFaces", &VKR_LevelSelection::modeFaces)
        .Field("modeColor", &VKR_LevelSelection::modeColor)
        .Field("chosenModeColor", &VKR_LevelSelection::chosenModeColor)
        .Field("ModeHint", &VKR_LevelSelection::ModeHint)
        .Field("lockedBadge", &VKR_LevelSelection::lockedBadge)
        .Field("wonBadge", &VKR_LevelSelection::wonBadge)
        .Field("ButtonClick", &VKR_LevelSelection::ButtonClick)
        .Field("SequenceID", &VKR_LevelSelection::SequenceID)
        .Field("LoadingSequence", &VKR_LevelSelection::LoadingSequence)
        .Field("LoadingSequenceID", &VKR_LevelSelection::LoadingSequenceID)
        .Field("levelButtons", &VKR_LevelSelection::levelButtons)
        .Field("contentRect", &VKR_LevelSelection::contentRect)
        .Op("CheckSound", &VKR_LevelSelection::CheckSound)
        .Op("PlayLevel", &VKR_LevelSelection::PlayLevel)
        .Op("BackBtn", &VKR_LevelSelection::BackBtn)
        .Op("SurvivalMode", &VKR_LevelSelection::SurvivalMode)
        .Op("BusMode", &VKR_LevelSelection::BusMode)
        .Op("RobotMode", &VKR_LevelSelection::RobotMode)
        .Op("WarMode", &VKR_LevelSelection::WarMode)
        .Op("LevelStart", &VKR_LevelSelection::LevelStart);
}
