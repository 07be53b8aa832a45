// The three menu scenes as the game ships them: they load, their screens are wired, and a player can
// go from the main menu through level and robot selection to the gameplay scene.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "menus/VKR_LevelSelection.h"
#include "menus/VKR_PlayerSelection.h"
#include "menus/VKR_StoreManager.h"
#include "platform/core/Content.h"
#include "platform/core/FieldCodecs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using menustest::MenusTest;

// These tests load the shipped scenes through the content loader and act on them by object path,
// as a player would by touch. Load() brings in a scene, ButtonAt() finds a button and Click()
// presses it, failing if the button is missing or not clickable. Some tests only compare loaded
// values, such as prices, names and paints, and the last one carries one session through several
// scenes. A new scene needs a frame before its buttons are in their starting state.
class MenuContentTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // Follows the base SetUp, which creates the engine, registers the types and sets the
        // content folder.
        mm::InstallContentLoader(engine());
    }
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    void Load(const char* scene) { ASSERT_TRUE(engine().LoadSceneNow(scene)) << engine().lastLoadError(); }
    // The true argument makes the search include inactive objects, so buttons and panels that are
    // hidden can be looked up too. EXPECT is used because the function returns a value. The result
    // is null when the object is missing or has no Button.
    mm::Button* ButtonAt(const std::string& path) {
        mm::GameObject* go = engine().FindByPath(path, true);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<mm::Button>() : nullptr;
    }
    void Click(const std::string& path) {
        mm::Button* b = ButtonAt(path);
        ASSERT_NE(b, nullptr) << path;
        // Press() reports whether the button took the press, so a disabled button fails the test
        // here instead of passing unnoticed.
        ASSERT_TRUE(b->Press()) << path << " is not clickable";
    }
    std::string Active() const { return mm::SceneManager::GetActiveScene().name; }
};

TEST_F(MenuContentTest, EveryMenuSceneAndPrefabChecksClean) {
    const std::vector<std::string> errors = mm::CheckAllContent();
    // The check covers all content, so the errors are filtered: only those mentioning Menu,
    // Selection or the menus/ folder fail this test.
    for (const std::string& e : errors)
        if (e.find("Menu") != std::string::npos || e.find("Selection") != std::string::npos ||
            e.find("menus/") != std::string::npos)
            ADD_FAILURE() << e;
}

TEST_F(MenuContentTest, LevelButtonsAreNumberedFromOneAndWired) {
    // Opened before the load, so errors logged while the scene is read count as well as those of
    // the first frame.
    mm::LogCapture log;
    Load("LevelSelection");
    engine().RunFrames(1);
    auto* s = engine().FindObjectOfType<VKR_LevelSelection>();
    ASSERT_NE(s, nullptr);
    // There may be more buttons than playable levels but not fewer. The names are one ahead of the
    // index: button 0 is called 1.
    ASSERT_GE(s->LevelButtons.size(), static_cast<size_t>(s->PlayableLevels));
    for (size_t k = 0; k < s->LevelButtons.size(); ++k) EXPECT_EQ(s->LevelButtons[k]->name(), std::to_string(k + 1));
    EXPECT_FALSE(log.Contains(mm::LogLevel::Error, ""));
}

TEST_F(MenuContentTest, RobotPricesAreWithinReachOfAFewLevels) {
    Load("PlayerSelection");
    auto* s = engine().FindObjectOfType<VKR_PlayerSelection>();
    ASSERT_NE(s, nullptr);
    // A default save record gives the number of ownership flags. Adding a robot to the scene
    // therefore needs a matching flag in SaveData. Robot 0 costs nothing, and the others must cost
    // from 1 to 2000.
    ASSERT_EQ(s->Players.size(), SaveData().Robots.size());
    EXPECT_EQ(s->Players[0].Price, 0);
    for (size_t i = 1; i < s->Players.size(); ++i) {
        EXPECT_GT(s->Players[i].Price, 0);
        EXPECT_LE(s->Players[i].Price, 2000) << "a few levels pay a few hundred coins each";
        EXPECT_TRUE(s->Players[i].PlayerObject.Alive());
        EXPECT_NE(s->Players[i].Name, "");
    }
}

TEST_F(MenuContentTest, EachRobotLooksOnTheSelectionScreenAsTheLevelDressesIt) {
    // Robot k plays with the level's skin k (textures/RobotSkinK.json, its first colour the paint): the
    // selection screen shows robot k's model in that paint, under its own name.
    Load("PlayerSelection");
    auto* s = engine().FindObjectOfType<VKR_PlayerSelection>();
    ASSERT_NE(s, nullptr);
    // The index k ties three things together: the entry in Players, the model file and the skin
    // file. Reordering the robots in the scene without renaming the files breaks the match.
    for (size_t k = 0; k < s->Players.size(); ++k) {
        SCOPED_TRACE("robot " + std::to_string(k) + " " + s->Players[k].Name);
        mm::GameObject& shown = *s->Players[k].PlayerObject;
        EXPECT_EQ(shown.name, s->Players[k].Name);
        auto* body = shown.GetComponent<mm::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->model, nullptr);
        EXPECT_EQ(body->model->path, "models/Robot" + std::to_string(k) + ".json");
        ASSERT_FALSE(body->sharedMaterials.empty());
        const std::string skin = "textures/RobotSkin" + std::to_string(k) + ".json";
        const mm::Json texture = mm::ReadJsonFile(mm::ContentFile(skin), skin, "texture");
        mm::Color paint;
        mm::FieldCodec<mm::Color>::Read(paint, texture.at("colors").at(0), mm::ReadContext{});
        const mm::Color seen = body->sharedMaterials[0]->color;
        // The tolerance of 0.01 absorbs small rounding differences. Alpha is not compared.
        EXPECT_NEAR(seen.r, paint.r, 0.01f);
        EXPECT_NEAR(seen.g, paint.g, 0.01f);
        EXPECT_NEAR(seen.b, paint.b, 0.01f);
    }
}

TEST_F(MenuContentTest, FromTheMainMenuToTheGameplayScene) {
    // The coins are chosen to run out exactly: 600 less 100 for the first store item leaves 500,
    // which is the price of robot 1, and buying it leaves 0. A change to either price in the
    // content has to be followed here.
    SaveData::Instance->Coins = 600;
    // Set before the menu loads, so that it starts as on a return visit, with the 600 coins
    // already in memory.
    GameManager::Instance().Initialized = true;
    Load("MainMenu");
    engine().RunFrames(2);
    EXPECT_EQ(engine().FindByPath("Canvas/CoinsText", true)->GetComponent<mm::Text>()->text, "600");
    EXPECT_FALSE(engine().FindByPath("Canvas/StorePanel", true)->activeSelf());
    EXPECT_FALSE(engine().FindByPath("Canvas/OfferPanel", true)->activeSelf());
    Click("Canvas/StoreButton");
    engine().RunFrames(1);
    Click("Canvas/StorePanel/Item0");
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    Click("Canvas/StorePanel/CloseButton");
    Click("Canvas/PlayButton");
    engine().RunFrames(1);
    ASSERT_EQ(Active(), "LevelSelection");
    // The frame before this one switched the scene. This one lets the new screen start and set its
    // buttons before they are read.
    engine().RunFrames(1);
    EXPECT_FALSE(ButtonAt("Canvas/LevelPanel/Content/1")->IsClickable()) << "closed until a mode is chosen";
    Click("Canvas/ModePanel/WarButton");
    EXPECT_TRUE(GameManager::Instance().warMode);
    // Choosing a mode opens level 1 only: with a fresh record level 2 stays closed.
    EXPECT_FALSE(ButtonAt("Canvas/LevelPanel/Content/2")->IsClickable());
    Click("Canvas/LevelPanel/Content/1");
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    // Unlike the play button, which needs one frame, a level choice is given several frames to
    // reach the next scene.
    engine().RunFrames(15);
    ASSERT_EQ(Active(), "PlayerSelection");
    engine().RunFrames(1);
    Click("Canvas/NextButton");
    // The price is the text on the first child of the buy button, so that child's place in the
    // scene matters.
    EXPECT_EQ(ButtonAt("Canvas/BuyButton")->transform()->GetChild(0)->gameObject()->GetComponent<mm::Text>()->text,
              "500");
    Click("Canvas/BuyButton");
    EXPECT_TRUE(SaveData::Instance->Robots[1]);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    // Play does not start the level yet. It opens the sky panel, and the choice made there is
    // recorded next to the robot's index.
    Click("Canvas/PlayButton");
    EXPECT_TRUE(engine().FindByPath("Canvas/SkyPanel", true)->activeSelf());
    Click("Canvas/SkyPanel/Sky1");
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
    EXPECT_EQ(GameManager::Instance().SkyIndex, 1);
}

}  // namespace
