// Robot selection on a screen built in code: what each robot shows, buying at the price, the
// previous/next buttons, and the level start after the sky choice.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenusFixture.h"
#include "framework/VKR_SaveLoad.h"
#include "menus/VKR_PlayerSelection.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using menustest::MenusTest;

// These tests run VKR_PlayerSelection on a screen assembled by Build(), with as many robots as
// prices are passed in. Build() leaves the component unstarted, so a test can still change the
// save record or its fields before the first RunFrames(1). After that the tests call the button
// methods directly and mostly read the result without another frame, since browsing and buying
// update the screen within the call. Loading needs further frames. The pointers s, loading, buy
// and price refer to the screen built last.
class PlayerSelectionTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // BackBtn leads to LevelSelection and the sky choice to GamePlay, so both are listed
        // beside the scene under test.
        engine().SetBuildList({{"LevelSelection", ""}, {"PlayerSelection", ""}, {"GamePlay", ""}});
        ASSERT_TRUE(engine().LoadSceneNow("PlayerSelection"));
        // Set before a screen starts, as if the main menu had already prepared the session.
        GameManager::Instance().Initialized = true;
    }

    /// The screen with robots of these prices (robot i has Strength 10 * (i + 1)), not started yet.
    VKR_PlayerSelection* Build(const std::vector<int>& prices) {
        s = Make("PlayerSelection")->AddComponent<VKR_PlayerSelection>();
        s->PreviousScene = Scenes::LevelSelection;
        s->NextScene = Scenes::GamePlay;
        mm::GameObject* models = Make("Players");
        s->players = models;
        for (size_t i = 0; i < prices.size(); ++i) {
            PlayerAttributes robot;
            robot.Name = "Robot " + std::to_string(i);
            // Every model hangs under the one Players object, so switching that object off hides
            // them all at once, whichever robot is shown.
            robot.PlayerObject = Make("Robot" + std::to_string(i), models);
            // The bars show a value divided by 100: robot 0 has strength 10 and fills 0.1, robot 1
            // has 20 and fills 0.2. Combo at 100 and Stamina at 0 cover both ends of a bar.
            robot.Strength = 10 * static_cast<int>(i + 1);
            robot.Speed = 75;
            robot.Combo = 100;
            robot.Stamina = 0;
            robot.Price = prices[i];
            s->Players.push_back(robot);
        }
        Selection_Elements& ui = s->Selection_UI;
        loading = Make("LoadingScreen");
        ui.LoadingScreen = loading;
        ui.FillBar = Make("FillBar", loading)->AddComponent<mm::Slider>();
        ui.Strength_Bar = Make("Strength")->AddComponent<mm::Image>();
        ui.Speed_Bar = Make("Speed")->AddComponent<mm::Image>();
        ui.Combo_Bar = Make("Combo")->AddComponent<mm::Image>();
        ui.Stamina_Bar = Make("Stamina")->AddComponent<mm::Image>();
        ui.PlayBtn = Make("Play")->AddComponent<mm::Button>();
        ui.NextBtn = Make("Next");
        ui.PrevBtn = Make("Prev");
        buy = Make("Buy");
        buy->AddComponent<mm::Button>();
        // The screen is handed only the buy object, not this text, so it has to find the price
        // label beneath it. Moving the label elsewhere would leave the price unset.
        price = Make("Price", buy)->AddComponent<mm::Text>();
        s->BuyBtn = buy;
        s->coins = Make("Coins")->AddComponent<mm::Text>();
        return s;
    }
    bool BuyShown() const { return buy->activeSelf(); }
    bool BuyInteractable() const { return buy->GetComponent<mm::Button>()->interactable; }
    bool PlayInteractable() const { return s->Selection_UI.PlayBtn->interactable; }
    // Both results are dereferenced unchecked, so call this only once a save file exists and holds
    // valid JSON.
    mm::Json SavedFile() const { return *mm::ParseJson(*mm::ReadWholeFile(savePath().string())); }

    VKR_PlayerSelection* s = nullptr;
    mm::GameObject* loading = nullptr;
    mm::GameObject* buy = nullptr;
    mm::Text* price = nullptr;
};

// A fresh record owns robot 0 only, so that one can be played at once, while robot 1 at 50 coins
// is locked and out of reach with 40.
TEST_F(PlayerSelectionTest, FreshSaveShowsPlayForRobotZeroAndThePriceOfTheNext) {
    SaveData::Instance->Coins = 40;
    Build({0, 50, 120, 300});
    engine().RunFrames(1);
    EXPECT_EQ(s->current, 0);
    EXPECT_TRUE(PlayInteractable());
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(s->Players[0].Locked);
    EXPECT_TRUE(s->Players[0].PlayerObject->activeSelf());
    EXPECT_FALSE(s->Players[1].PlayerObject->activeSelf());
    EXPECT_EQ(s->coins->text, "40");
    EXPECT_FLOAT_EQ(s->Selection_UI.Strength_Bar->fillAmount(), 0.1f);
    EXPECT_FLOAT_EQ(s->Selection_UI.Speed_Bar->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(s->Selection_UI.Combo_Bar->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(s->Selection_UI.Stamina_Bar->fillAmount(), 0.0f);

    // No frame runs after this call: the model, the lock, the buttons and the price must all have
    // changed when it returns.
    s->Next();
    EXPECT_TRUE(s->Players[1].PlayerObject->activeSelf());
    EXPECT_FALSE(s->Players[0].PlayerObject->activeSelf());
    EXPECT_TRUE(s->Players[1].Locked);
    EXPECT_FALSE(PlayInteractable());
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(price->text, "50");
    EXPECT_FALSE(BuyInteractable()) << "40 coins do not buy a robot of 50";
}

TEST_F(PlayerSelectionTest, OneOfPlayAndBuyShowsAtATimeWithTheRobotsName) {
    SaveData::Instance->Coins = 10;
    Build({0, 50});
    mm::Text* name = Make("Name")->AddComponent<mm::Text>();
    // Assigned between Build() and the first frame, so the name of robot 0 is already written when
    // the screen starts. The other tests leave the field unset, so the screen must also work
    // without a name label.
    s->NameText = name;
    engine().RunFrames(1);
    EXPECT_EQ(name->text, "Robot 0");
    EXPECT_TRUE(s->Selection_UI.PlayBtn->gameObject()->activeSelf());
    EXPECT_FALSE(BuyShown());

    // Not owned and not affordable: the dimmed buy button alone, never the play button behind it.
    s->Next();
    EXPECT_EQ(name->text, "Robot 1");
    EXPECT_FALSE(s->Selection_UI.PlayBtn->gameObject()->activeSelf());
    EXPECT_FALSE(PlayInteractable());
    EXPECT_TRUE(BuyShown());
    EXPECT_FALSE(BuyInteractable());

    s->Previous();
    EXPECT_TRUE(s->Selection_UI.PlayBtn->gameObject()->activeSelf());
    EXPECT_TRUE(PlayInteractable());
}

// One row of the purchase test: the coins in hand, the price of robot 1 and whether the sale goes
// through. The rows at 50 and 49 coins for a price of 50 mark the border: having exactly the price
// is enough. A price of 0 can be paid with no coins.
struct BuyCase {
    const char* what;
    int coins;
    int price;
    bool canBuy;
};

TEST_F(PlayerSelectionTest, BuyingTakesThePriceAndSavesAtOnce) {
    const BuyCase cases[] = {
        {"exactly the price", 50, 50, true},
        {"more than the price", 80, 50, true},
        {"one coin short", 49, 50, false},
        {"a free robot", 0, 0, true},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of an earlier row would make the check that nothing was saved fail. Removing a
        // file that does not exist is no error, so the first row passes here too.
        std::filesystem::remove(savePath());
        // A new record takes back the robot bought in the row before. Without it robot 1 would
        // already be owned.
        SaveData::Instance = std::make_shared<SaveData>();
        SaveData::Instance->Coins = c.coins;
        Build({0, c.price});
        engine().RunFrames(1);
        s->Next();
        EXPECT_EQ(BuyInteractable(), c.canBuy);
        mm::LogCapture log;
        // Called directly even when the button is disabled, so Buy() itself must refuse and log a
        // warning, not rely on the button.
        s->Buy();
        if (c.canBuy) {
            EXPECT_TRUE(SaveData::Instance->Robots[1]);
            // With 80 coins and a price of 50, 30 remain in the record, on the screen and in the
            // file.
            EXPECT_EQ(SaveData::Instance->Coins, c.coins - c.price);
            EXPECT_EQ(s->coins->text, std::to_string(c.coins - c.price));
            EXPECT_FALSE(BuyShown());
            EXPECT_TRUE(PlayInteractable());
            EXPECT_FALSE(s->Players[1].Locked);
            const mm::Json saved = SavedFile();
            EXPECT_EQ(saved["Coins"], c.coins - c.price);
            EXPECT_EQ(saved["Robots"][1], true);
            // The expected hash is worked out from the record in memory, so it matches only while
            // nothing has changed since the save.
            EXPECT_EQ(saved["hashOfSaveData"], VKR_SaveLoad::HashGenerator(VKR_SaveLoad::SaveObjectJSON()));
            s->Buy();  // bought already: nothing more is taken
            EXPECT_EQ(SaveData::Instance->Coins, c.coins - c.price);
        } else {
            EXPECT_FALSE(SaveData::Instance->Robots[1]);
            EXPECT_EQ(SaveData::Instance->Coins, c.coins);
            EXPECT_FALSE(std::filesystem::exists(savePath())) << "nothing saved";
            EXPECT_TRUE(log.Contains(mm::LogLevel::Warning, "cannot be bought"));
        }
        // Ends this row's screen before the next is built. The buttons, bars and models are
        // objects of their own and are not children of it, so they stay, while the fixture's
        // pointers move on to the new ones.
        mm::DestroyImmediate(s->gameObject());
    }
}

TEST_F(PlayerSelectionTest, PreviousAndNextShowOnlyWhereThereIsARobot) {
    const struct {
        int robots;
        int steps;  // Next presses from robot 0
        bool prev, next;
    } cases[] = {
        {4, 0, false, true}, {4, 1, true, true}, {4, 3, true, false}, {1, 0, false, false}, {2, 1, true, false}};
    // Previous shows when the index is above 0 and next when it is below the last one. With 4
    // robots, index 3 has only previous; with a single robot neither button shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.robots) + " robots, robot " + std::to_string(c.steps));
        // The round brackets matter: they give as many robots as the row asks for, each at price
        // 10. Braces would make a list of two prices.
        Build(std::vector<int>(static_cast<size_t>(c.robots), 10));
        engine().RunFrames(1);
        for (int i = 0; i < c.steps; ++i) s->Next();
        EXPECT_EQ(s->Selection_UI.PrevBtn->activeSelf(), c.prev);
        EXPECT_EQ(s->Selection_UI.NextBtn->activeSelf(), c.next);
        mm::DestroyImmediate(s->gameObject());
    }
    // Goes 0, 1, 2 and back to 1, which shows that a step back also switches the model.
    Build({0, 10, 20});
    engine().RunFrames(1);
    s->Next();
    s->Next();
    s->Previous();
    EXPECT_EQ(s->current, 1);
    EXPECT_TRUE(s->Players[1].PlayerObject->activeSelf());
}

TEST_F(PlayerSelectionTest, PlayRecordsTheRobotAndTheSkyStartsTheLoad) {
    // Robot 1 has to be owned before the screen starts, so that it is one the player may play.
    SaveData::Instance->Robots = {true, true, false, false};
    Build({0, 10, 20});
    engine().RunFrames(1);
    s->Next();
    s->PlayLevel();
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
    EXPECT_FALSE(s->players->activeSelf());
    engine().RunFrames(5);
    EXPECT_EQ(s->async, nullptr) << "no load before the sky is chosen";
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "PlayerSelection");

    // The handle is copied so that the probe below reads the bar without going through the screen
    // component.
    mm::Ref<mm::Slider> bar = s->Selection_UI.FillBar;
    s->SelectSky(2);
    EXPECT_EQ(GameManager::Instance().SkyIndex, 2);
    EXPECT_TRUE(loading->activeSelf());
    s->SelectSky(0);  // a second sky while loading changes nothing
    EXPECT_EQ(GameManager::Instance().SkyIndex, 2);
    std::vector<float> seen;
    // The probe sits on the loading screen and goes with it when the scene changes. The last value
    // recorded is therefore the bar in the final frame the loading screen was up, and it must be
    // full.
    auto* probe = loading->AddComponent<menustest::FrameProbe>();
    probe->read = [bar] { return bar->value(); };
    probe->seen = &seen;
    engine().RunFrames(30);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "GamePlay");
    ASSERT_FALSE(seen.empty());
    // Equal neighbours count as sorted: the bar may stand still but must not fall back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1);
    EXPECT_TRUE(interstitials.empty()) << "robot selection asks for no advertisement by itself";
}

TEST_F(PlayerSelectionTest, ALoadingSequenceAsksFirstAndWaitsThreeScaledSeconds) {
    Build({0});
    s->LoadingSequence = true;
    s->LoadingSequenceID = 5;
    engine().RunFrames(1);
    s->SelectSky(1);
    // The request is made within SelectSky itself, before any waiting begins.
    EXPECT_EQ(interstitials, std::vector<int>{5});
    // Four seconds on a stopped time scale would be enough for a wait in real time. As async is
    // still null afterwards, the wait counts scaled time only, and the 3.1 seconds at normal speed
    // then just pass the three it needs.
    mm::Time::SetTimeScale(0);
    engine().RunSeconds(4);
    EXPECT_EQ(s->async, nullptr);
    mm::Time::SetTimeScale(1);
    engine().RunSeconds(3.1);
    EXPECT_NE(s->async, nullptr);
}

TEST_F(PlayerSelectionTest, BackButtonAndBackKey) {
    // The main menu reacts to the back key on this platform, so holding the key here shows that
    // robot selection does not listen to it. Only the button on screen leads back.
    mm::App().SetPlatform(mm::RuntimePlatform::Android);
    Build({0});
    Key(mm::KeyCode::Escape, true);
    engine().RunFrames(3);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "PlayerSelection") << "this screen ignores the back key";
    s->BackBtn();
    engine().RunFrames(1);
    EXPECT_EQ(mm::SceneManager::GetActiveScene().name, "LevelSelection");
}

}  // namespace
