// Ads in the game's own flow: the splash screen brings the one sequencer (not the consent screen, before
// the player has agreed), later visits of a scene that carries it keep the first one, and every screen
// asks only for sequences the ad configuration has.
#include <gtest/gtest.h>

#include <functional>

#include "AdsFixture.h"
#include "platform/core/Scene.h"

namespace adstest {
namespace {

constexpr const char* kSequencerPrefab = "prefabs/ads/AdqCaller.json";

// Every JSON object of a content file, depth first.
void ForEachObject(const mm::Json& j, const std::function<void(const mm::Json&)>& visit) {
    if (j.is_object()) {
        visit(j);
        for (const auto& [key, value] : j.items()) ForEachObject(value, visit);
    } else if (j.is_array()) {
        for (const mm::Json& e : j) ForEachObject(e, visit);
    }
}

// How often a scene file places the sequencer, as the prefab or as the bare component.
int SequencersIn(const std::string& scenePath) {
    int count = 0;
    ForEachObject(mm::LoadContentJson(scenePath), [&](const mm::Json& o) {
        if (o.contains("prefab") && o["prefab"] == kSequencerPrefab) ++count;
        if (o.contains("type") && o["type"] == "AdqCaller") ++count;
    });
    return count;
}

class GameFlowTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        engine().SetBuildList({{"ConscentScene", "scenes/ConscentScene.json"},
                               {"SplashScreen", "scenes/SplashScreen.json"},
                               {"MainMenu", "scenes/MainMenu.json"}});
        // Only the ads part of each screen is built: the sequencer prefabs its file places.
        engine().sceneBuilder = [](mm::Scene& scene) {
            mm::Engine& engine = mm::Engine::Current();
            engine.BeginBatch();
            const mm::Json file = mm::LoadContentJson(scene.path);
            for (const mm::Json& o : file["objects"])
                if (o.contains("prefab") && o["prefab"] == kSequencerPrefab)
                    mm::Instantiate(mm::Prefab::LoadAsset(kSequencerPrefab));
            engine.EndBatch();
        };
    }

    void Visit(const char* scene) {
        ASSERT_TRUE(engine().LoadSceneNow(scene)) << engine().lastLoadError();
        engine().RunFrames(2);
    }

    size_t Sequencers() { return engine().FindObjectsOfType<AdqCaller>(true).size(); }
    size_t PromotionScreens() {
        size_t n = 0;
        for (mm::GameObject* go : engine().HierarchyOrder()) n += go->name == "PromotionScreen";
        return n;
    }
};

TEST_F(GameFlowTest, TheSplashScreenAloneCarriesTheSequencer) {
    EXPECT_EQ(SequencersIn("scenes/SplashScreen.json"), 1);
    // Ads start only once the player has accepted the terms.
    EXPECT_EQ(SequencersIn("scenes/ConscentScene.json"), 0);
    for (const mm::BuildEntry& e : mm::LoadBuildList()) {
        if (e.name == "SplashScreen" || e.name == "Testing") continue;
        EXPECT_EQ(SequencersIn(e.path), 0) << e.path;
    }
}

TEST_F(GameFlowTest, ASecondVisitOfTheSplashScreenKeepsTheFirstSequencer) {
    Visit("ConscentScene");
    EXPECT_FALSE(AdqCaller::Instance.Alive());
    EXPECT_FALSE(mm::AdsMediation::Get().IsInitialized());

    Visit("SplashScreen");
    AdqCaller* first = AdqCaller::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->scene(), engine().persistentScene());
    EXPECT_TRUE(mm::AdsMediation::Get().IsInitialized());
    EXPECT_EQ(mm::AdsMediation::Get().automaticLoading(), mm::AutomaticLoading::None);
    EXPECT_EQ(PromotionScreens(), 1u);

    // The next screen's load preloads every configured network.
    trace.clear();
    Visit("MainMenu");
    EXPECT_FALSE(Calls("LoadInterstitial").empty());
    EXPECT_FALSE(Calls("LoadRewardedVideo").empty());
    EXPECT_EQ(AdqCaller::Instance.Get(), first);

    Visit("SplashScreen");
    EXPECT_EQ(AdqCaller::Instance.Get(), first);
    EXPECT_EQ(Sequencers(), 1u);
    EXPECT_EQ(PromotionScreens(), 1u);
    Visit("MainMenu");
    EXPECT_EQ(Sequencers(), 1u);

    // The kept sequencer still answers the game: the loading sequence starts with none.
    mm::LogCapture log;
    AdqCaller::ShowInterstitialOnInstance(4);
    EXPECT_TRUE(log.Contains("Time to Show CP"));
    EXPECT_TRUE(first->isShowingCP());
    EXPECT_EQ(mm::Time::timeScale(), 0.0f);
}

TEST_F(GameFlowTest, ThePackageLoadsNothingByItself) {
    Visit("ConscentScene");
    Visit("SplashScreen");
    auto& ads = mm::AdsMediation::Get();
    ASSERT_TRUE(ads.IsInitialized());
    // Long past every network's load time: nothing was asked for, so nothing is ready.
    engine().RunSeconds(6);
    for (int network : {1, 2, 3}) EXPECT_FALSE(ads.IsInterstitialReady(network)) << "interstitial " << network;
    for (int network : {1, 2}) EXPECT_FALSE(ads.IsRewardedVideoReady(network)) << "rewarded video " << network;

    // The sequencer's own loads begin with the next screen.
    Visit("MainMenu");
    engine().RunSeconds(1.1);
    EXPECT_TRUE(ads.IsInterstitialReady(1));
}

// The values a scene file gives a component's field: written on the component, or as a prefab override.
std::vector<int> FieldValues(const std::string& scenePath, const std::string& type, const std::string& field) {
    std::vector<int> values;
    ForEachObject(mm::LoadContentJson(scenePath), [&](const mm::Json& o) {
        if (o.contains("type") && o["type"] == type && o.contains(field)) values.push_back(o[field].get<int>());
        if (o.contains("component") && o["component"] == type && o.contains("field") && o["field"] == field)
            values.push_back(o["value"].get<int>());
    });
    return values;
}

TEST_F(GameFlowTest, EveryScreenAsksForTheSequenceLabelledForIt) {
    using Label = Adq::Scenes::_Scenes;
    const auto handler = Adq::DataHandler::LoadAsset("config/adsDataHandler.json");
    struct Case {
        const char* scene;
        const char* type;
        const char* field;
        Label label;
    };
    const Case cases[] = {
        {"scenes/MainMenu.json", "IconAd", "SequenceIndex", Label::MainMenu},
        {"scenes/MainMenu.json", "VKR_OfferWall", "SequenceID", Label::RewardedVideo},
        {"scenes/LevelSelection.json", "VKR_LevelSelection", "SequenceID", Label::LevelSelection},
        {"scenes/LevelSelection.json", "VKR_LevelSelection", "LoadingSequenceID", Label::Loading},
        {"scenes/LevelSelection.json", "IconAd", "SequenceIndex", Label::LevelSelection},
        {"scenes/PlayerSelection.json", "VKR_PlayerSelection", "LoadingSequenceID", Label::Loading},
        {"scenes/PlayerSelection.json", "IconAd", "SequenceIndex", Label::PlayerSelection},
        {"scenes/GamePlay.json", "VKR_GameController", "SequenceID", Label::Gameplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.type + "." + c.field);
        const std::vector<int> values = FieldValues(c.scene, c.type, c.field);
        ASSERT_EQ(values.size(), 1u);
        const int index = values[0];
        ASSERT_TRUE(index >= 0 && index < static_cast<int>(handler->_scenes.size())) << index;
        EXPECT_EQ(mm::EnumToString(handler->_scenes[static_cast<size_t>(index)]._scenes), mm::EnumToString(c.label))
            << "sequence " << index;
    }
}

TEST_F(GameFlowTest, EveryScreenAsksForASequenceOfTheConfiguration) {
    const auto handler = Adq::DataHandler::LoadAsset("config/adsDataHandler.json");
    const int sequences = static_cast<int>(handler->_scenes.size());
    int asked = 0;
    for (const mm::BuildEntry& e : mm::LoadBuildList())
        ForEachObject(mm::LoadContentJson(e.path), [&](const mm::Json& o) {
            if (!o.contains("type")) return;
            for (const char* field : {"SequenceID", "LoadingSequenceID", "SequenceIndex"}) {
                if (!o.contains(field)) continue;
                ++asked;
                const int index = o[field].get<int>();
                EXPECT_TRUE(index >= 0 && index < sequences)
                    << e.path << ": " << o["type"].get<std::string>() << "." << field << " = " << index
                    << " is outside the " << sequences << " sequences of the ad configuration";
            }
        });
    EXPECT_GT(asked, 0);  // the screens do ask for ads
}

}  // namespace
}  // namespace adstest
