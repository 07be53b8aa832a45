// The in-house promotion screen and icon: what shows, time scale and banners around the screen, the
// link, and the pause decision when the game pauses itself.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/IconAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace adstest {
namespace {

using Label = Adq::Scenes::_Scenes;

class PromotionTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        StartPackage();
        handler = MakeHandler();
        handler->_scenes = {Sequence(Label::Gameplay, {kNone}, kNone, true, kA), Sequence(Label::MainMenu, {kA}, kB)};
        handler->_scenes[0]._icon = {true, {150, 90}};
        caller = MakeCaller(handler);
    }
    mm::Transform* Content() const { return PromotionContent(caller->CP.CP.Get()); }
    mm::Button* OpenButton() const { return PromotionOpenButton(caller->CP.CP.Get()); }
    mm::Button* CloseButton() const { return PromotionCloseButton(caller->CP.CP.Get()); }
    bool ScreenUp() const { return caller->CP.CP->activeSelf(); }

    /// An icon object with an image and a rectangle, and its IconAd for `sequence`.
    IconAd* MakeIcon(int sequence) {
        engine().BeginBatch();
        mm::GameObject* go = engine().CreateObject("Icon");
        go->AddComponent<mm::RectTransform>();
        go->AddComponent<mm::Image>();
        auto* icon = go->AddComponent<IconAd>();
        icon->SequenceIndex = sequence;
        engine().EndBatch();
        engine().RunFrames(1);  // its first frame decides its visibility
        return icon;
    }

    std::shared_ptr<Adq::DataHandler> handler;
    AdqCaller* caller = nullptr;
};

TEST_F(PromotionTest, TheScreenIsMadeOnceHiddenUnderTheSequencer) {
    ASSERT_TRUE(caller->CP.CP.Alive());
    EXPECT_FALSE(ScreenUp());
    EXPECT_EQ(caller->CP.CP->transform()->parent(), caller->transform());
}

TEST_F(PromotionTest, ShowingPausesHidesBannersAndClosingBringsThemBack) {
    caller->ShowBanner(0);
    ASSERT_TRUE(mm::AdsMediation::Get().IsBannerShown(kA));
    caller->ShowInterstitialAd(0);
    ASSERT_TRUE(ScreenUp());
    EXPECT_EQ(Content()->gameObject()->GetComponent<mm::Image>()->sprite, handler->_interstitial);
    EXPECT_EQ(mm::Time::timeScale(), 0);
    EXPECT_FALSE(mm::AdsMediation::Get().IsBannerShown(kA));

    // Opening the link leaves the screen up; a link that arrives later is the one opened.
    handler->_url = "https://store.example.com/store/apps/details?id=later";
    OpenButton()->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/store/apps/details?id=later"});
    EXPECT_TRUE(ScreenUp());

    CloseButton()->Press();
    EXPECT_FALSE(ScreenUp());
    EXPECT_FALSE(caller->isShowingCP());
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_TRUE(mm::AdsMediation::Get().IsBannerShown(kA));

    // Shown again, the buttons still carry one listener each.
    caller->ShowInterstitialAd(0);
    OpenButton()->Press();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(OpenButton()->onClick.listenerCount(), 1);
    EXPECT_EQ(CloseButton()->onClick.listenerCount(), 1);
}

TEST_F(PromotionTest, WithoutAPictureNothingShowsAndNothingChanges) {
    caller->ShowBanner(0);
    handler->_interstitial = nullptr;
    caller->ShowInterstitialAd(0);
    EXPECT_FALSE(ScreenUp());
    EXPECT_FALSE(caller->isShowingCP());
    EXPECT_EQ(mm::Time::timeScale(), 1);
    EXPECT_TRUE(mm::AdsMediation::Get().IsBannerShown(kA));
}

TEST_F(PromotionTest, ClosingLeavesAGameThatPausedItselfPaused) {
    struct Case {
        const char* what;
        bool pausedBefore;  // the time scale was 0 when the screen came up (a pause menu was open)
        bool pauseHook;     // the game says it is paused (its pause menu came up meanwhile)
        float expected;
    };
    const Case cases[] = {
        {"nothing paused", false, false, 1},
        {"pause menu open before", true, false, 0},
        {"pause menu opened while the screen was up", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mm::Time::SetTimeScale(c.pausedBefore ? 0.0f : 1.0f);
        AdqCaller::GamePaused = [&] { return c.pauseHook; };
        caller->ShowInterstitialAd(0);
        ASSERT_TRUE(ScreenUp());
        mm::Time::SetTimeScale(0);  // what a pause button does right after asking for the ad
        CloseButton()->Press();
        EXPECT_EQ(mm::Time::timeScale(), c.expected);
        EXPECT_FALSE(ScreenUp());
    }
}

TEST_F(PromotionTest, IconFollowsItsSequenceAndOpensTheLinkOnce) {
    IconAd* icon = MakeIcon(0);
    mm::GameObject* go = icon->gameObject();
    ASSERT_TRUE(go->activeSelf());
    EXPECT_EQ(go->GetComponent<mm::Image>()->sprite, handler->_icon);
    EXPECT_EQ(go->GetComponent<mm::RectTransform>()->sizeDelta, (mm::Vector2{150, 90}));

    icon->ShowIconAd();  // shown twice: still one listener
    mm::Button* button = go->GetComponent<mm::Button>();
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(opened.size(), 1u);

    icon->HideIconAd();
    EXPECT_FALSE(go->activeSelf());

    IconAd* disabled = MakeIcon(1);  // sequence 1 does not enable the icon
    EXPECT_FALSE(disabled->gameObject()->activeSelf());

    handler->_icon = nullptr;  // no picture: hidden even where enabled
    icon->ShowIconAd();
    EXPECT_FALSE(go->activeSelf());

    // A screen started without the ad layer (no sequencer): its icon hides, and nothing goes wrong.
    handler->_icon = mm::Sprite::MakeSolid("icon", mm::Color::white(), {64, 64});
    mm::DestroyImmediate(caller->gameObject());
    mm::LogCapture log;
    IconAd* alone = MakeIcon(0);
    EXPECT_FALSE(alone->gameObject()->activeSelf());
    alone->gameObject()->SetActive(true);
    alone->HideIconAd();
    EXPECT_FALSE(alone->gameObject()->activeSelf());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PromotionTest, WithoutTheServiceNoRequestIsMade) {
    EXPECT_FALSE(handler->useServerConfig);
    EXPECT_EQ(caller->requestsInFlight(), 0);
    EXPECT_EQ(handler->_url, "https://store.example.com/store/apps/details?id=com.example.promoted");
}

}  // namespace
}  // namespace adstest
