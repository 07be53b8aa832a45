// The ad configuration asset and the game's ads content: Instance keeps the first asset, the platform's
// number, the shipped configuration, promotion screen and test scene, and the cross-promotion strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AdsFixture.h"
#include "ads/Testing.h"
#include "ads/VKR_CrossPromotion.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace adstest {
namespace {

using Label = Adq::Scenes::_Scenes;

// Instance is a weak reference, so it names a configuration without keeping it alive, and the
// test's own shared pointers decide each lifetime. SetUp empties it, which is why the first Create
// here takes the place.
TEST_F(AdsTest, InstanceKeepsTheFirstConfiguration) {
    auto first = Adq::DataHandler::Create();
    auto second = Adq::DataHandler::Create();
    EXPECT_EQ(Adq::DataHandler::Instance.lock(), first);
    // Dropping a configuration that never held the place must not empty it for the one that does.
    second.reset();
    EXPECT_EQ(Adq::DataHandler::Instance.lock(), first);
    first.reset();  // once the first is gone, the next one takes the place
    // The pointers that lock() gave above were temporaries, so `first` was the last owner and the
    // place is really free by now.
    auto third = Adq::DataHandler::Create();
    EXPECT_EQ(Adq::DataHandler::Instance.lock(), third);
}

TEST_F(AdsTest, PlatformsAreSentAsTheirNumbers) {
    EXPECT_EQ(Adq::DataHandler::PlatformNumber(Adq::DataHandler::Platforms::Google), "1");
    EXPECT_EQ(Adq::DataHandler::PlatformNumber(Adq::DataHandler::Platforms::Apple), "2");
    EXPECT_EQ(Adq::DataHandler::PlatformNumber(Adq::DataHandler::Platforms::Amazon), "3");
}

TEST_F(AdsTest, TheGamesConfigurationHasOneSequencePerScreenLabel) {
    auto h = Adq::DataHandler::LoadAsset("config/adsDataHandler.json");
    ASSERT_EQ(h->_scenes.size(), 6u);
    // A sequence's position equals the number of its label. Callers pass a bare index, so
    // reordering the list would make them play another screen's ads: index 4, for example, has to
    // stay Loading.
    for (size_t i = 0; i < h->_scenes.size(); ++i) EXPECT_EQ(static_cast<size_t>(h->_scenes[i]._scenes), i);
    EXPECT_TRUE(h->_interstitial && h->_icon && h->PrefabInterstitial);
    EXPECT_EQ(Adq::DataHandler::Instance.lock(), h);

    // The promotion screen has the layout the sequencer relies on.
    mm::GameObject* parent = engine().CreateObject("Parent");
    // The buttons are found by child position, not by name: below the picture, child 0 opens the
    // promoted game and child 1 closes the screen. Swapping them in the prefab would still pass
    // the checks here, as both carry a Button.
    mm::GameObject* screen = h->CreateInterstitial(parent);
    mm::Transform* content = PromotionContent(screen);
    EXPECT_NE(content->gameObject()->GetComponent<mm::Image>(), nullptr);
    EXPECT_NE(content->GetChild(0)->gameObject()->GetComponent<mm::Button>(), nullptr);
    EXPECT_NE(content->GetChild(1)->gameObject()->GetComponent<mm::Button>(), nullptr);
}

TEST_F(AdsTest, ABadConfigurationNamesTheFileAndField) {
    const std::string folder = ::testing::TempDir() + "/mm-ads-bad-config";
    std::filesystem::create_directories(folder + "/config");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before LoadAsset reads it.
    std::ofstream(folder + "/config/bad.json") << R"({ "_scenes": [ { "_scenes": "Nowhere" } ] })";
    std::ofstream(folder + "/config/badplatform.json") << R"({ "_platform": 0 })";
    // Nothing has to put the root back afterwards: SetUp points it at the game's content before
    // each test.
    mm::SetContentRoot(folder);
    try {
        Adq::DataHandler::LoadAsset("config/bad.json");
        ADD_FAILURE() << "expected a content error";
    } catch (const mm::ContentError& e) {
        // The message gives the file, a colon and the path to the value. The name comes twice
        // because the list `_scenes` holds entries whose label field is also called `_scenes`:
        // entry 0, field `_scenes`.
        EXPECT_NE(std::string(e.what()).find("config/bad.json:/_scenes/0/_scenes"), std::string::npos) << e.what();
    }
    // Platform numbers run from 1 to 3, so 0 names none and has to be refused.
    EXPECT_THROW(Adq::DataHandler::LoadAsset("config/badplatform.json"), mm::ContentError);
    EXPECT_TRUE(Adq::DataHandler::Instance.expired());  // a bad file registers nothing
    std::filesystem::remove_all(folder);
}

TEST_F(AdsTest, TheTestSceneLoadsItsSequencerAndPanel) {
    mm::ClearLogHistory();
    engine().SetBuildList({{"Testing", "scenes/Testing.json"}});
    // The build list and the builder must both be set before the load, which finds the scene file
    // through the one and creates its objects through the other.
    engine().sceneBuilder = mm::BuildSceneFromFile;
    ASSERT_TRUE(engine().LoadSceneNow("Testing")) << engine().lastLoadError();
    engine().RunFrames(2);
    ASSERT_TRUE(AdqCaller::Instance.Alive());
    EXPECT_TRUE(mm::AdsMediation::Get().IsInitialized());
    auto* testing = mm::FindObjectOfType<Testing>();
    ASSERT_NE(testing, nullptr);

    // Choosing a sequence logs its loading lines; sequence 4 starts with none: the promotion shows.
    mm::LogCapture log;
    testing->dropdown->SetValue(4);
    EXPECT_EQ(testing->chosenSequence(), 4);
    EXPECT_TRUE(log.Contains("Loading Ad of Sequence with Scene Name : Loading and Ad Network is : None"));
    testing->ShowAds();
    EXPECT_TRUE(log.Contains("Time to Show CP"));
    EXPECT_TRUE(AdqCaller::Instance->isShowingCP());

    // A showing promotion holds the time scale at 0, so it is closed through its own button before
    // the timed steps further down.
    PromotionCloseButton(AdqCaller::Instance->CP.CP.Get())->Press();

    // The sequencer hooks into scene loads from its first frame on: the next load subscribes its
    // completion handlers and loads every network. Reloading keeps the one sequencer.
    AdqCaller* caller = AdqCaller::Instance.Get();
    testing->ReloadScene();
    engine().RunFrames(2);
    EXPECT_EQ(AdqCaller::Instance.Get(), caller);
    EXPECT_EQ(engine().FindObjectsOfType<AdqCaller>(true).size(), 1u);  // the scene's copy removed itself
    // The panel belongs to the scene and was replaced by the reload, so the old pointer must not
    // be used again; the sequencer outlives the reload and keeps its address.
    testing = mm::FindObjectOfType<Testing>();
    ASSERT_NE(testing, nullptr);
    EXPECT_EQ(AdqCaller::OnRewardedVideoCompleted.Count(), 1);  // the old panel's subscription went with it

    // A watched rewarded video hides the banners through the scene's subscription.
    testing->ShowBanner();
    // The banner has to be up first, or the final check that it is hidden would pass without
    // proving anything.
    ASSERT_TRUE(mm::AdsMediation::Get().IsBannerShown(1));
    engine().RunSeconds(5);  // the rewarded networks have loaded
    testing->ShowRewardedVideo();
    ASSERT_TRUE(mm::AdsMediation::Get().IsShowingAd());
    engine().RunSeconds(9);
    mm::AdsMediation::Get().CloseAd();
    EXPECT_FALSE(mm::AdsMediation::Get().IsBannerShown(1));
}

// Builds promotion strips in code, without a prefab. The game list and its Initialized flag are
// static and shared by all strips; AdsTest::SetUp clears both, so the first strip of a test loads
// the list for its own developer.
class CrossPromotionTest : public AdsTest {
protected:
    // Fields are filled inside the batch and before the caller runs a frame, because the strip
    // acts on them when it starts: the flag decides whether it hides, the developer which list is
    // loaded.
    VKR_CrossPromotion* MakeStrip(Developers developer, bool enabled, Promo type = Promo::Banner) {
        engine().BeginBatch();
        mm::GameObject* root = engine().CreateObject("Strip");
        mm::GameObject* banner = mm::GameObject::Create("Banner");
        banner->transform()->SetParent(root->transform(), false);
        mm::GameObject* frame = mm::GameObject::Create("Frame");
        frame->transform()->SetParent(root->transform(), false);
        auto* strip = root->AddComponent<VKR_CrossPromotion>();
        strip->EnabePromotion = enabled;
        strip->Developr = developer;
        strip->PromoType = type;
        // The root is both the strip's own object and its promotion panel, so hiding the panel
        // also deactivates the strip.
        strip->PromotionPanel = root;
        strip->BannerPanel = banner;
        strip->FramePanel = frame;
        strip->Icon_banner = banner->AddComponent<mm::Image>();
        strip->Name_banner = mm::GameObject::Create("Name")->AddComponent<mm::Text>();
        strip->Icon_frame = frame->AddComponent<mm::Image>();
        engine().EndBatch();
        return strip;
    }
};

TEST_F(CrossPromotionTest, CyclesThroughTheListAtItsRate) {
    VKR_CrossPromotion* strip = MakeStrip(Developers::Tellik, true);
    engine().RunFrames(1);
    strip->OpenPromoGame();
    EXPECT_TRUE(opened.empty());  // nothing shown yet: no link
    ASSERT_EQ(VKR_CrossPromotion::PromoGames.size(), 3u);
    EXPECT_NE(VKR_CrossPromotion::PromoGames[0].Icon, nullptr);

    // The first game appears after 1 s and the next ones every 5 s, at 6, 11 and 16 s; each sample
    // is taken 0.05 s later. With three games, the fourth sample is back at the first.
    const std::pair<double, const char*> shown[] = {
        {1.05, "Tin Soldiers"}, {6.05, "Gear Up Garage"}, {11.05, "Circuit Chase"}, {16.05, "Tin Soldiers"}};
    // Starts from the clock because a frame has already run. Each pass then runs only the
    // difference, such as 6.05 - 1.05 = 5 s.
    double at = engine().clock().time;
    for (const auto& [time, name] : shown) {
        engine().RunSeconds(time - at, 20);
        at = time;
        EXPECT_EQ(strip->promoName, name) << "at " << time;
        EXPECT_EQ(strip->Name_banner->text, name);
    }
    EXPECT_EQ(strip->Icon_banner->sprite, VKR_CrossPromotion::PromoGames[0].Icon);
    strip->OpenPromoGame();
    // Comparing the whole list also proves that the earlier call, made before a game was showing,
    // opened nothing.
    EXPECT_EQ(opened,
              std::vector<std::string>{Adq::AdsSettings::Current().storeAppDetailsPrefix + "com.tellik.tinsoldiers"});
}

TEST_F(CrossPromotionTest, NothingShowsUntilTheFirstGameIsThere) {
    VKR_CrossPromotion* banner = MakeStrip(Developers::Tellik, true);
    engine().RunFrames(1);
    EXPECT_TRUE(banner->PromotionPanel->activeSelf());
    EXPECT_FALSE(banner->BannerPanel->activeSelf()) << "no empty banner before the first game";
    EXPECT_FALSE(banner->FramePanel->activeSelf());
    engine().RunSeconds(1.05, 20);
    EXPECT_TRUE(banner->BannerPanel->activeSelf());
    EXPECT_FALSE(banner->FramePanel->activeSelf());

    // A game without an icon shows its name and no picture.
    VKR_CrossPromotion::PromoGames[1].Icon = nullptr;
    // One 5 s step moves on from game 0 to game 1, whose icon was just removed. The step after it
    // reaches game 2, which has one, so the picture must be switched on again and not stay off.
    engine().RunSeconds(5, 20);
    EXPECT_EQ(banner->promoName, VKR_CrossPromotion::PromoGames[1].Name);
    EXPECT_FALSE(banner->Icon_banner->enabled());
    engine().RunSeconds(5, 20);
    EXPECT_TRUE(banner->Icon_banner->enabled());

    // An empty list shows nothing at all.
    VKR_CrossPromotion::PromoGames.clear();
    // Initialized is still set, so this strip does not refill the cleared list. The 7 s span both
    // its first showing at 1 s and the change at 6 s, while the older strip also meets the empty
    // list.
    VKR_CrossPromotion* empty = MakeStrip(Developers::Tellik, true, Promo::Frame);
    engine().RunSeconds(7, 20);
    EXPECT_FALSE(empty->FramePanel->activeSelf());
    EXPECT_FALSE(empty->BannerPanel->activeSelf());
}

TEST_F(CrossPromotionTest, ADisabledStripHidesYetLoadsTheSharedListOfTheFirstStrip) {
    VKR_CrossPromotion* off = MakeStrip(Developers::Brumo, false);
    engine().RunFrames(1);
    EXPECT_FALSE(off->gameObject()->activeSelf());
    ASSERT_EQ(VKR_CrossPromotion::PromoGames.size(), 3u);
    EXPECT_EQ(VKR_CrossPromotion::PromoGames[0].Name, "Bear Peaks");

    VKR_CrossPromotion* frame = MakeStrip(Developers::Larrow, true, Promo::Frame);
    engine().RunSeconds(1.1, 20);
    // Larrow's strip shows Brumo's first game, since the list was already loaded; the unchanged
    // size of 3 below shows that nothing was appended either.
    EXPECT_EQ(frame->promoName, "Bear Peaks");  // the list of whichever strip started first
    EXPECT_TRUE(frame->FramePanel->activeSelf());
    EXPECT_FALSE(frame->BannerPanel->activeSelf());
    EXPECT_EQ(VKR_CrossPromotion::PromoGames.size(), 3u);
}

TEST_F(CrossPromotionTest, EveryDeveloperHasAListWithIcons) {
    for (Developers d :
         {Developers::Orvane, Developers::Tellik, Developers::Brumo, Developers::Quessa, Developers::Larrow}) {
        // Both statics are cleared on each pass, otherwise every developer after the first would
        // be checked against the first one's list.
        VKR_CrossPromotion::Initialized = false;
        VKR_CrossPromotion::PromoGames.clear();
        mm::LogCapture log;
        // A disabled strip is enough, as it loads the list before hiding.
        VKR_CrossPromotion* strip = MakeStrip(d, false);
        engine().RunFrames(1);
        EXPECT_FALSE(VKR_CrossPromotion::PromoGames.empty()) << mm::EnumToString(d);
        for (const Games& g : VKR_CrossPromotion::PromoGames) EXPECT_NE(g.Icon, nullptr) << g.BundleID;
        EXPECT_TRUE(log.Lines().empty());
        mm::DestroyImmediate(strip->gameObject());
    }
}

}  // namespace
}  // namespace adstest
