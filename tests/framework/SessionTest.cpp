// Session state, its routing of the level-ending calls to the level controller, the scene catalogue,
// the ad facade, and the arithmetic of coins and score.
#include <gtest/gtest.h>

#include <limits>

#include "FrameworkFixture.h"
#include "framework/GameManager.h"
#include "framework/LevelOutcome.h"
#include "framework/Saturating.h"
#include "framework/Scenes.h"
#include "framework/VKRDemo.h"
#include "framework/VKR_AdsManager.h"
#include "framework/VKR_SplashScreen.h"
#include "platform/core/Engine.h"

namespace {

using fwtest::FrameworkTest;

// A level controller as the session sees it. It notes what the session looked like at each check, so
// the order "bookkeeping first, then the check" is visible.
class ControllerStandIn : public mm::Behaviour, public LevelOutcome {
public:
    // Public because the tests read it directly after PauseTimer() and ResumeTimer().
    bool TimerPaused = false;
    // One snapshot per check. The status is a copied string, so later changes to the session do
    // not alter what was noted.
    struct Check {
        int reason;
        int objectives;
        std::string status;
    };
    // In call order, so an index tells which session call caused the check.
    std::vector<Check> checks;

    void OnLevelCheck(int reason) override {
        // Reads the session at the moment of the call. Had the session called the controller
        // before updating itself, the old objective count or an empty status would be recorded
        // here.
        checks.push_back({reason, GameManager::Instance().Objectives, GameManager::Instance().GameStatus});
    }
    void SetTimerPaused(bool paused) override { TimerPaused = paused; }
    static void Describe(mm::TypeInfo<ControllerStandIn>&) {}
};

class SessionTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Comes after the base set-up and takes over the name VKR_GameController in the shared
        // type registry, which is why TearDown() registers the game's types again.
        mm::Types().Register<ControllerStandIn>("VKR_GameController");
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        // Give the name back to whatever the game registers under it.
        framework::RegisterTypes(mm::Types());
    }
    // The session looks for its controller by tag, so the default makes the object findable and
    // another tag makes one it must ignore. The returned pointer is not the test's to delete.
    ControllerStandIn* AddController(const char* tag = "GameController") {
        mm::GameObject* go = engine().CreateObject("LevelController");
        go->tag = tag;
        return go->AddComponent<ControllerStandIn>();
    }
};

TEST_F(SessionTest, FirstUseValuesAndOneInstance) {
    GameManager& gm = GameManager::Instance();
    EXPECT_FALSE(gm.Initialized);
    EXPECT_EQ(gm.CurrentLevel, 1);
    EXPECT_EQ(gm.CurrentPlayer, 1);
    EXPECT_EQ(gm.GameStatus, "");
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_FALSE(gm.SessionAd);
    EXPECT_FALSE(gm.SeesionOver);
    EXPECT_FALSE(gm.inLevel);
    EXPECT_EQ(gm.coinsCount, 0);
    EXPECT_EQ(gm.currentScore, 0);
    EXPECT_TRUE(gm.SoundOn);
    // None of the four modes is on at first, so code that asks for a mode must not expect a
    // default one.
    EXPECT_FALSE(gm.survivalMode || gm.busMode || gm.robotMode || gm.warMode);
    EXPECT_EQ(gm.SkyIndex, 0);

    gm.CurrentLevel = 7;
    gm.warMode = true;
    // Comparing addresses shows it is the same object. Equal values alone would also fit a copy.
    EXPECT_EQ(&GameManager::Instance(), &gm);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 7);
    EXPECT_TRUE(GameManager::Instance().warMode);
}

TEST_F(SessionTest, TaskCompleteDecrementsThenChecksAndNeverGoesBelowZero) {
    ControllerStandIn* controller = AddController();
    GameManager& gm = GameManager::Instance();
    gm.Objectives = 2;
    gm.TaskComplete();
    gm.TaskComplete();
    // One call more than there were objectives: the count goes 2, 1, 0 and then stays at 0.
    gm.TaskComplete();
    EXPECT_EQ(gm.Objectives, 0);
    // The third call changes nothing in the count but still asks the controller to check.
    ASSERT_EQ(controller->checks.size(), 3u);
    EXPECT_EQ(controller->checks[0].objectives, 1);
    EXPECT_EQ(controller->checks[1].objectives, 0);
    EXPECT_EQ(controller->checks[2].objectives, 0);
    // TaskComplete() passes reason 0 on each of its calls.
    for (const auto& c : controller->checks) EXPECT_EQ(c.reason, 0);
}

TEST_F(SessionTest, GameLooseReachesTheControllerOncePerLevel) {
    ControllerStandIn* controller = AddController();
    mm::LogCapture log;
    GameManager& gm = GameManager::Instance();
    gm.GameLoose(0);
    // The status is already "Loose", so this call ends in the warning and does not reach the
    // controller.
    gm.GameLoose(0);
    ASSERT_EQ(controller->checks.size(), 1u);
    // The status was set before the controller was asked, so the controller can read the outcome
    // during the check.
    EXPECT_EQ(controller->checks[0].status, "Loose");
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_EQ(log.Count("Game loose being called multiple times !"), 1);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Warning, "Game loose being called multiple times !"));

    // A new level clears the status, and the next loss goes through again with its reason.
    gm.GameStatus.clear();
    // The guard is the status text itself. Once it is empty, the call passes again, this time with
    // reason 2 to show that the argument is handed on.
    gm.GameLoose(2);
    ASSERT_EQ(controller->checks.size(), 2u);
    EXPECT_EQ(controller->checks[1].reason, 2);
}

TEST_F(SessionTest, TimerPauseSetsTheControllerField) {
    ControllerStandIn* controller = AddController();
    GameManager::Instance().PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    GameManager::Instance().ResumeTimer();
    EXPECT_FALSE(controller->TimerPaused);
}

TEST_F(SessionTest, WithoutControllerOnlyTheBookkeepingHappens) {
    // An untagged controller and an inactive tagged one do not count.
    ControllerStandIn* untagged = AddController("Untagged");
    // Carries the right tag, so only its inactive state keeps it from being found.
    ControllerStandIn* hidden = AddController();
    hidden->gameObject()->SetActive(false);
    mm::LogCapture log;
    GameManager& gm = GameManager::Instance();
    gm.Objectives = 1;
    gm.TaskComplete();
    // The status is set even when nobody is there to be told.
    gm.GameLoose(0);
    gm.PauseTimer();
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_TRUE(untagged->checks.empty());
    EXPECT_TRUE(hidden->checks.empty());
    EXPECT_FALSE(untagged->TimerPaused);
    EXPECT_FALSE(hidden->TimerPaused);
    // Having no controller is a normal state, for instance in a menu, and must not fill the log. A
    // tagged object that lacks the component is reported, as the next test shows.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SessionTest, TaggedObjectWithoutControllerIsReported) {
    // The tag promises a controller that the object does not have. The error must carry the
    // object's name so that the scene can be corrected.
    engine().CreateObject("Stray")->tag = "GameController";
    mm::LogCapture log;
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "Stray"));
}

TEST_F(SessionTest, DemoButtonsForwardThroughTheirOperations) {
    ControllerStandIn* controller = AddController();
    VKRDemo* demo = engine().CreateObject("Demo")->AddComponent<VKRDemo>();
    const mm::TypeDesc* type = mm::Types().Find("VKRDemo");
    ASSERT_NE(type, nullptr);
    GameManager::Instance().Objectives = 1;
    // The operation is called by name through the type description, so a renamed or unregistered
    // operation fails here even though the C++ method still exists.
    EXPECT_TRUE(type->Call(demo, "TaskComplete", {}));
    EXPECT_TRUE(type->Call(demo, "PauseTimer", {}));
    EXPECT_TRUE(controller->TimerPaused);
    EXPECT_TRUE(type->Call(demo, "ResumeTimer", {}));
    EXPECT_FALSE(controller->TimerPaused);
    // The number travels as an argument and must arrive at the controller as the reason.
    EXPECT_TRUE(type->Call(demo, "GameLoose", mm::Arg{3}));
    // Four operations give two checks: pausing and resuming only set the timer field.
    ASSERT_EQ(controller->checks.size(), 2u);
    EXPECT_EQ(controller->checks[0].objectives, 0);
    EXPECT_EQ(controller->checks[1].reason, 3);
}

TEST_F(SessionTest, SingletonsAreReachableByName) {
    // Returns the type description together with the live object, and field access needs both.
    auto [gmType, gm] = mm::Types().FindSingleton("GameManager");
    ASSERT_NE(gmType, nullptr);
    EXPECT_EQ(gm, &GameManager::Instance());
    GameManager::Instance().CurrentLevel = 4;
    // write() goes from the object to Json, so this reads the value just set in C++.
    EXPECT_EQ(gmType->FindField("CurrentLevel")->write(gm, {}), 4);
    EXPECT_EQ(gmType->FindField("GameStatus")->write(gm, {}), "");
    // No controller exists in this test, so only the status changes.
    EXPECT_TRUE(gmType->Call(gm, "GameLoose", mm::Arg{0}));
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");

    // The record is looked up at each use, so a replaced record is the one scripts see.
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->Coins = 42;
    auto [sdType, sd] = mm::Types().FindSingleton("SaveData");
    ASSERT_NE(sdType, nullptr);
    // Compares with the new record. A pointer remembered from registration would still lead to the
    // old one.
    EXPECT_EQ(sd, SaveData::Instance.get());
    EXPECT_EQ(sdType->FindField("Coins")->write(sd, {}), 42);
    EXPECT_EQ(sdType->FindField("Robots")->write(sd, {}), mm::Json::parse("[true,false,false,false]"));
}

TEST_F(SessionTest, SceneValuesNameTheirScenes) {
    const std::pair<Scenes, const char*> table[] = {{Scenes::SplashScreen, "SplashScreen"},
                                                    {Scenes::MainMenu, "MainMenu"},
                                                    {Scenes::LevelSelection, "LevelSelection"},
                                                    {Scenes::PlayerSelection, "PlayerSelection"},
                                                    {Scenes::GamePlay, "GamePlay"}};
    // Built from the same table that is checked below, so names and expectations cannot drift
    // apart.
    std::vector<mm::BuildEntry> build;
    for (auto& [value, name] : table) build.push_back({name, ""});
    // A decoy first, so loading by position instead of by name would be caught.
    build.insert(build.begin(), mm::BuildEntry{"ConscentScene", ""});
    engine().SetBuildList(build);
    for (auto& [value, name] : table) {
        EXPECT_EQ(SceneName(value), name);
        LoadScene(value);
        // LoadScene() only asks for the change, so a frame is run before looking at the active
        // scene.
        engine().RunFrames(1);
        EXPECT_EQ(engine().activeScene()->name, name);
    }
    EXPECT_EQ(mm::EnumToString(SessionLocation::PLAYERSELECTION), "PLAYERSELECTION");
    EXPECT_EQ(mm::EnumToString(Scenes::GamePlay), "GamePlay");
}

TEST_F(SessionTest, InterstitialsGoToTheSequencerWhenThereIsOne) {
    mm::LogCapture log;
    VKR_AdsManager::ShowInterstitial(2);  // no sequencer: nothing happens, silently
    VKR_AdsManager::ShowBanner(1);
    VKR_AdsManager::HideBanner();
    VKR_AdsManager::ShowRewardedVideo(1, "MainMenu");
    EXPECT_TRUE(log.Lines().empty());

    std::vector<int> shown;
    // The handler holds a reference to the local list, so it has to be removed before the test
    // ends.
    VKR_AdsManager::SetInterstitialHandler([&](int id) { shown.push_back(id); });
    VKR_AdsManager::ShowInterstitial(3);
    VKR_AdsManager::ShowInterstitial(0);
    // An empty handler removes the sequencer. The request for 5 that follows is dropped, which
    // leaves 3 and 0 in the list.
    VKR_AdsManager::SetInterstitialHandler({});
    VKR_AdsManager::ShowInterstitial(5);
    EXPECT_EQ(shown, (std::vector<int>{3, 0}));
    EXPECT_FALSE(VKR_AdsManager::HasInterstitialHandler());
}

}  // namespace

namespace {

TEST(CoinArithmetic, HoldsAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Each row gives two operands with the sum and the product expected after clamping to the
    // range of int.
    const struct {
        int a, b, sum, product;
    } cases[] = {
        {100, 50, 150, 5000},
        {kMax, 500, kMax, kMax},  // a full balance and a win
        {kMax - 1, 1, kMax, kMax - 1},
        {kMin, -1, kMin, kMax},
        {-40, 30, -10, -1200},
        {50, 50000000, 50000050, kMax},  // 50 coins a pickup, beyond counting
        {-50, 50000000, 49999950, kMin},
    };
    // For example, 50 times 50,000,000 is 2,500,000,000, above the largest int of 2,147,483,647,
    // so the product stops there while the sum of 50,000,050 still fits. The smallest int times -1
    // is just one too large and is clamped as well.
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.a) + ", " + std::to_string(k.b));
        EXPECT_EQ(SaturatingAdd(k.a, k.b), k.sum);
        // Adds with the operands swapped, since the limit must hold whichever side is the large
        // one.
        EXPECT_EQ(SaturatingAdd(k.b, k.a), k.sum);
        EXPECT_EQ(SaturatingMul(k.a, k.b), k.product);
    }
}

}  // namespace
