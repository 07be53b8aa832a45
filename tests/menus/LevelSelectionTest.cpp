// Mode and level selection on a screen built in code: which level buttons open, how they are ordered
// and numbered, the entry interstitial, the level start behind the loading panel and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenusFixture.h"
#include "framework/ScreenStart.h"
#include "menus/VKR_LevelSelection.h"
#include "menus/VKR_MainMenu.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

using menustest::MenusTest;

// Puts a level selection screen together by hand in an empty scene. Build only wires it; the
// screen starts on the next frame, so tests set locks, counts and colours between the two.
class LevelSelectionTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        engine().SetBuildList({{"MainMenu", ""}, {"LevelSelection", ""}, {"PlayerSelection", ""}});
        // The asserts in SetUp are fatal, so no test body runs if the scene could not be opened.
        ASSERT_TRUE(engine().LoadSceneNow("LevelSelection"));
    }

    /// The screen with level buttons of these names (in this array order), not started yet.
    VKR_LevelSelection* Build(const std::vector<std::string>& names) {
        mm::GameObject* screen = Make("LevelSelection");
        // The fixture's pointers follow the latest screen. A test that builds several destroys the
        // old one or loads the scene again first.
        s = screen->AddComponent<VKR_LevelSelection>();
        s->PreviousScene = Scenes::MainMenu;
        s->NextScene = Scenes::PlayerSelection;
        loading = Make("LoadingScreen");
        s->LoadingScreen = loading;
        fill = Make("Fill", loading)->AddComponent<mm::Image>();
        fill->type = mm::ImageType::Filled;
        s->FillBar = fill;
        click = Make("Click")->AddComponent<mm::AudioSource>();
        // Off, so that a playing click can only come from a press.
        click->playOnAwake = false;
        click->clip = mm::AudioClip::Tone(440, 0.2f, 0.5f);
        s->ButtonClick = click;
        mm::GameObject* scroll = Make("Scroll");
        scrollRect = scroll->AddComponent<mm::ScrollRect>();
        mm::GameObject* content = Make("Content", scroll);
        // Starts scrolled away and with a height of its own, so a test can see the sideways
        // position go back to 0 while the 12 stays.
        content->AddComponent<mm::RectTransform>()->anchoredPosition = {-640, 12};
        s->contentRect = content->GetComponent<mm::RectTransform>();
        for (const std::string& n : names) {
            mm::Button* b = Make(n, content)->AddComponent<mm::Button>();
            // This is the authored list, in the order given. The screen makes its own sorted list,
            // LevelButtons, on its first frame.
            s->levelButtons.push_back(b);
        }
        return s;
    }
    /// Button of that object name among the design-time list.
    mm::Button* Named(const std::string& n) {
        // Searches the authored list, so it also finds buttons the screen refused to wire. With
        // equal names the first one is returned, and with no match null.
        for (auto& b : s->levelButtons)
            if (b->name() == n) return b.Get();
        return nullptr;
    }
    // Reads the screen's sorted list, so it gives a result by level position and needs a frame to
    // have run before.
    std::vector<bool> Interactable() const {
        std::vector<bool> out;
        for (auto& b : s->LevelButtons) out.push_back(b->interactable);
        return out;
    }
    static std::vector<std::string> Names(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
        return out;
    }

    VKR_LevelSelection* s = nullptr;
    mm::GameObject* loading = nullptr;
    mm::Image* fill = nullptr;
    mm::AudioSource* click = nullptr;
    mm::ScrollRect* scrollRect = nullptr;
};

// The four numbers after the mode are the saved counters of survival, bus, robot and war. The
// expected result is a count, since levels open from the first without gaps.
struct OpenCase {
    const char* what;
    bool locked;
    const char* mode;  // operation of the mode button pressed
    int level, bus, robot, war;
    int playable;
    int buttons;
    int open;  // buttons open from the first
};

TEST_F(LevelSelectionTest, ModeButtonsOpenLevelsByTheModesProgress) {
    // The expected count is the smallest of the playable levels, the number of buttons and, when
    // locked, the pressed mode's counter. A bus counter of 9 with 6 playable levels gives 6, and
    // unlocked with 20 playable levels and 8 buttons gives 8.
    const OpenCase cases[] = {
        {"fresh save, locked, survival", true, "SurvivalMode", 1, 1, 1, 1, 6, 10, 1},
        {"locked bus beyond the playable levels", true, "BusMode", 1, 9, 1, 1, 6, 10, 6},
        {"locked robot uses its own counter", true, "RobotMode", 5, 1, 3, 8, 6, 10, 3},
        {"locked war uses its own counter", true, "WarMode", 5, 1, 3, 4, 6, 10, 4},
        {"locked survival at its counter", true, "SurvivalMode", 4, 9, 9, 9, 6, 10, 4},
        {"unlocked ignores progress and mode", false, "BusMode", 1, 1, 1, 1, 6, 10, 6},
        {"unlocked, more playable than buttons", false, "WarMode", 1, 1, 1, 1, 20, 8, 8},
        {"locked, playable 0", true, "SurvivalMode", 5, 5, 5, 5, 0, 6, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::ResetForTests();
        // Marked as loaded, so the screen's first frame does not load stored progress over the
        // counters set below.
        GameManager::Instance().Initialized = true;
        SaveData& save = *SaveData::Instance;
        save.Level = c.level;
        save.LevelBus = c.bus;
        save.LevelRobot = c.robot;
        save.LevelWar = c.war;
        Build(Names(c.buttons));
        s->Locked = c.locked;
        s->PlayableLevels = c.playable;
        engine().RunFrames(1);
        // Called by name, the way a button set up in content reaches it, so a mode operation
        // missing from the registry fails here as well.
        ASSERT_TRUE(mm::Types().Find("VKR_LevelSelection")->Call(s, c.mode, {}));
        std::vector<bool> expected(static_cast<size_t>(c.buttons));
        for (int i = 0; i < c.buttons; ++i) expected[static_cast<size_t>(i)] = i < c.open;
        EXPECT_EQ(Interactable(), expected);
        // Removes the finished screen, so that the next row works with one screen only.
        mm::DestroyImmediate(s->gameObject());
    }
}

TEST_F(LevelSelectionTest, TheScreenShowsTheChosenModeLocksWinsAndOnlyPlayableLevels) {
    SaveData& save = *SaveData::Instance;
    save.Level = 3;  // survival levels 1 and 2 won
    save.LevelBus = 1;
    GameManager::Instance().Initialized = true;
    Build(Names(8));
    s->Locked = true;
    // Fewer playable levels than the eight buttons, so levels 7 and 8 have to disappear.
    s->PlayableLevels = 6;
    const mm::Color grey(0.3f, 0.3f, 0.3f, 1), orange(1, 0.5f, 0, 1);
    s->modeColor = grey;
    s->chosenModeColor = orange;
    std::vector<mm::Image*> faces;
    // The faces are added in the order survival, bus, robot, war. The checks below use 0 for
    // survival and 1 for bus.
    for (const char* m : {"Survival", "Bus", "Robot", "War"}) {
        faces.push_back(Make(m)->AddComponent<mm::Image>());
        s->modeFaces.push_back(faces.back());
    }
    mm::GameObject* hint = Make("Hint");
    s->ModeHint = hint;
    s->lockedBadge = "locked";
    s->wonBadge = "won";
    std::vector<mm::Text*> badges;
    // Each badge is a child of its button. The names are already in rising order, so badges[i]
    // belongs to level i + 1 even after the screen has sorted the buttons.
    for (auto& b : s->levelButtons) badges.push_back(Make("Badge", b->gameObject())->AddComponent<mm::Text>());
    auto shownBadges = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) out.push_back(badges[static_cast<size_t>(i)]->text);
        return out;
    };
    engine().RunFrames(1);
    EXPECT_TRUE(hint->activeSelf()) << "no mode yet: the screen asks for one";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s->LevelButtons[static_cast<size_t>(i)]->gameObject()->activeSelf(), i < 6) << "level " << i + 1;

    s->SurvivalMode();
    EXPECT_FALSE(hint->activeSelf());
    // A survival counter of 3 means that levels 1 and 2 are won, 3 is open and carries no badge,
    // and 4 to 6 are locked.
    EXPECT_EQ(shownBadges(), (std::vector<std::string>{"won", "won", "", "locked", "locked", "locked"}));
    EXPECT_EQ(faces[0]->color, orange);
    EXPECT_EQ(faces[1]->color, grey);

    // A second choice has to undo the first: the survival face goes back to grey, and all badges
    // are worked out again from the bus counter of 1.
    s->BusMode();
    EXPECT_EQ(shownBadges(), (std::vector<std::string>{"", "locked", "locked", "locked", "locked", "locked"}));
    EXPECT_EQ(faces[0]->color, grey);
    EXPECT_EQ(faces[1]->color, orange);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, false, false, false, false, false, false}))
        << "what opens is unchanged";
}

TEST_F(LevelSelectionTest, ModeButtonsSetExactlyTheirOwnFlag) {
    const struct {
        const char* op;
        bool survival, bus, robot, war;
    } cases[] = {{"SurvivalMode", true, false, false, false},
                 {"BusMode", false, true, false, false},
                 {"RobotMode", false, false, true, false},
                 {"WarMode", false, false, false, true}};
    Build(Names(3));
    engine().RunFrames(1);
    GameManager& gm = GameManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // All four flags are raised first, so a mode passes only if it clears the other three and
        // not merely sets its own.
        gm.survivalMode = gm.busMode = gm.robotMode = gm.warMode = true;
        // Moves the list away again before each press, because the previous mode has already
        // brought it back to the start.
        scrollRect->SetHorizontalNormalizedPosition(0.7f);
        ASSERT_TRUE(mm::Types().Find("VKR_LevelSelection")->Call(s, c.op, {}));
        EXPECT_EQ(gm.survivalMode, c.survival);
        EXPECT_EQ(gm.busMode, c.bus);
        EXPECT_EQ(gm.robotMode, c.robot);
        EXPECT_EQ(gm.warMode, c.war);
        EXPECT_EQ(s->contentRect->anchoredPosition.x, 0) << "the list scrolls back to its first level";
        EXPECT_EQ(s->contentRect->anchoredPosition.y, 12) << "only sideways";
        EXPECT_EQ(scrollRect->horizontalNormalizedPosition(), 0);
    }
}

// The entries of pressed and levels belong together by index: pressing pressed[i] has to start
// levels[i].
struct OrderCase {
    std::vector<std::string> names;    // array order
    std::vector<std::string> pressed;  // names pressed, in order
    std::vector<int> levels;           // levels they play
};

TEST_F(LevelSelectionTest, ButtonsAreSortedByNameAndPlayTheirPosition) {
    // The level comes from the position after sorting and not from the number in the name. Among
    // 1, 2 and 5 the button named 5 is third and plays level 3.
    const OrderCase cases[] = {
        {{"3", "1", "2"}, {"1", "2", "3"}, {1, 2, 3}},
        {{"1", "2", "5"}, {"5", "1"}, {3, 1}},
        {{"10", "9", "2"}, {"10", "9", "2"}, {3, 2, 1}},  // by value, not by text
        {{"2", "02", "1"}, {"2", "02"}, {2, 3}},          // equal numbers keep their array order
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.names[0] + "," + c.names[1] + "," + c.names[2]);
        // One press per screen: a press starts the level and the screen then ignores further presses.
        for (size_t i = 0; i < c.pressed.size(); ++i) {
            // Clears the level chosen by the press before, so each check sees only its own press.
            GameManager::ResetForTests();
            GameManager::Instance().Initialized = true;
            Build(c.names);
            engine().RunFrames(1);
            ASSERT_EQ(s->LevelButtons.size(), c.names.size());
            ASSERT_TRUE(Named(c.pressed[i])->Press());
            EXPECT_EQ(GameManager::Instance().CurrentLevel, c.levels[i]) << "button " << c.pressed[i];
            mm::DestroyImmediate(s->gameObject());
        }
    }
}

TEST_F(LevelSelectionTest, ABadlyNamedButtonIsReportedAndLeftUnwired) {
    // The capture has to exist before the frame, since the bad names are reported when the screen
    // starts.
    mm::LogCapture log;
    Build({"2", "Level 3", "1", ""});
    engine().RunFrames(1);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "is named \"Level 3\", not a level number; it is left unwired"));
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "is named \"\", not a level number"));
    // Only the two numbered buttons reach the screen's list, so 1 and 2 still play levels 1 and 2
    // although a bad name stood between them.
    ASSERT_EQ(s->LevelButtons.size(), 2u);
    EXPECT_EQ(Named("Level 3")->onClick.listenerCount(), 0);
    EXPECT_TRUE(Named("2")->Press());
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
}

TEST_F(LevelSelectionTest, LevelButtonsAddToTheirDesignTimeBindingsAndClick) {
    Build(Names(2));
    engine().RunFrames(1);
    EXPECT_FALSE(click->isPlaying());
    ASSERT_TRUE(Named("1")->Press());
    EXPECT_TRUE(click->isPlaying()) << "every level button plays the click";
}

TEST_F(LevelSelectionTest, EntryInterstitialOncePerArrivalFromTheMainMenu) {
    // From the main menu: asked once, with the screen's own sequence.
    Build(Names(2))->SequenceID = 4;
    // Several frames pass, so a request repeated on every frame would show up as more than one
    // entry.
    engine().RunFrames(3);
    EXPECT_EQ(interstitials, std::vector<int>{4});
    // This flag remembers that the request was made. It is set on the first arrival and stays set
    // until the main menu starts, which is why the return below asks for nothing.
    EXPECT_TRUE(GameManager::Instance().inLevel);

    // Back from robot selection (or straight from a level): not again.
    ASSERT_TRUE(engine().LoadSceneNow("LevelSelection"));
    Build(Names(2))->SequenceID = 4;
    engine().RunFrames(3);
    EXPECT_EQ(interstitials, std::vector<int>{4});

    // Through the main menu again: its start re-arms the request.
    ASSERT_TRUE(engine().LoadSceneNow("MainMenu"));
    // A real main menu is run for one frame, because it is the menu's start that clears inLevel.
    auto* menu = Make("Menu")->AddComponent<VKR_MainMenu>();
    menu->bgm = Make("Music");
    menu->bgm->AddComponent<mm::AudioSource>()->playOnAwake = false;
    menu->Logo = Make("Logo");
    menu->Logo->AddComponent<mm::TweenAnimation>();
    menu->HelpScreen = Make("Help");
    menu->ExitDialogue = Make("Exit");
    menu->coins = Make("Coins")->AddComponent<mm::Text>();
    engine().RunFrames(1);
    EXPECT_FALSE(GameManager::Instance().inLevel);
    ASSERT_TRUE(engine().LoadSceneNow("LevelSelection"));
    // A different number from before, so the last entry in the list can be told from a repeat of
    // the first request.
    Build(Names(2))->SequenceID = 6;
    engine().RunFrames(1);
    EXPECT_EQ(interstitials, (std::vector<int>{4, 6}));
}

TEST_F(LevelSelectionTest, FirstFrameResetsTheScreenAndLoadsProgressOnce) {
    // Time scale, sound and fill bar are set to values a fresh screen must not keep, so each check
    // below shows a change the first frame made.
    mm::Time::SetTimeScale(0);
    GameManager::Instance().SoundOn = false;
    Build(Names(1));
    fill->SetFillAmount(0.6f);
    engine().RunFrames(1);
    EXPECT_EQ(fill->fillAmount(), 0);
    EXPECT_EQ(mm::Time::timeScale(), 1);
    // Follows from SoundOn being false: the screen carries the stored sound choice over to the
    // listener.
    EXPECT_TRUE(mm::AudioListener::pause());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(LevelSelectionTest, ChoosingALevelLoadsTheNextScreenWithTheBarReachingOne) {
    Build(Names(3));
    engine().RunFrames(1);
    ASSERT_TRUE(Named("2")->Press());
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_TRUE(loading->activeSelf());
    std::vector<float> seen;
    // The probe notes the bar's value as the frames run, since the panel is gone once the next
    // scene is open. It writes into the local vector, which therefore has to outlive the frames
    // run below.
    auto* probe = loading->AddComponent<menustest::FrameProbe>();
    probe->read = [bar = fill] { return bar->fillAmount(); };
    probe->seen = &seen;
    engine().RunFrames(30);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "PlayerSelection");
    ASSERT_FALSE(seen.empty());
    // Sorted values mean that the bar did not move backwards at any point of the load.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1) << "at 0.9 the bar shows full";
    EXPECT_EQ(interstitials.size(), 1u) << "only the entry interstitial without a loading sequence";
}

TEST_F(LevelSelectionTest, ALoadingSequenceAsksFirstAndLoadsThreeScaledSecondsLater) {
    Build(Names(3));
    s->LoadingSequence = true;
    s->LoadingSequenceID = 9;
    engine().RunFrames(1);
    // Drops the request made on entering the screen, so that only the one belonging to the load is
    // counted from here.
    interstitials.clear();
    s->PlayLevel(1);
    EXPECT_EQ(interstitials, std::vector<int>{9});
    // An empty handle means that loading has not begun: the request goes out first and the wait
    // follows.
    EXPECT_EQ(s->async, nullptr);
    // The promotion screen stops scaled time: the wait stops with it.
    mm::Time::SetTimeScale(0);
    // These 5 s would be more than enough in real time. Only the 2.9 s and 0.2 s after the scale
    // is back count, and together they pass the 3 s mark.
    engine().RunSeconds(5);
    EXPECT_EQ(s->async, nullptr);
    mm::Time::SetTimeScale(1);
    engine().RunSeconds(2.9);
    EXPECT_EQ(s->async, nullptr);
    engine().RunSeconds(0.2);
    EXPECT_NE(s->async, nullptr);
    // Without the guard this press would change the level to 3 and could start the wait and the
    // request once more.
    s->PlayLevel(3);  // a second press while loading changes nothing
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    engine().RunFrames(15);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "PlayerSelection");
    EXPECT_EQ(interstitials, std::vector<int>{9});
}

TEST_F(LevelSelectionTest, BackKeyActsOnlyOnThePhone) {
    for (const auto platform : {mm::RuntimePlatform::LinuxPlayer, mm::RuntimePlatform::WindowsPlayer}) {
        // The platform is set before the scene is loaded, so the screen built afterwards sees it
        // from its first frame.
        mm::App().SetPlatform(platform);
        ASSERT_TRUE(engine().LoadSceneNow("LevelSelection"));
        Build(Names(1));
        // Held over three frames, which gives a desktop screen that did listen to the key the time
        // to react and leave.
        Key(mm::KeyCode::Escape, true);
        engine().RunFrames(3);
        Key(mm::KeyCode::Escape, false);
        engine().RunFrames(1);
        EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "LevelSelection");
    }
    mm::App().SetPlatform(mm::RuntimePlatform::Android);
    ASSERT_TRUE(engine().LoadSceneNow("LevelSelection"));
    Build(Names(1));
    engine().RunFrames(1);
    s->PlayLevel(1);  // still works while the loading panel is up
    Key(mm::KeyCode::Escape, true);
    engine().RunFrames(1);
    // The level press had already started towards PlayerSelection, yet the back key wins and the
    // previous scene opens.
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "MainMenu");
}

TEST_F(LevelSelectionTest, BackButtonOpensThePreviousScene) {
    Build(Names(1));
    engine().RunFrames(1);
    s->BackBtn();
    // The new scene becomes active on the frame after the request, so one has to run before the
    // check.
    engine().RunFrames(1);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "MainMenu");
}

}  // namespace
