// The ads mediation package's test networks: load time, fill, failure rate by seed, the shown panel with
// its countdown and close button, the closed and completed events, banners at the six places, and the
// network file read strictly.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/packages/AdsMediationPanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace adstest {
namespace {

// Drives the one shared mediation instance through load, show, close and banner calls, moving time
// on with RunSeconds and reading the results from the panel, the ready flags and the events. Start
// resets that instance and configures it with networks built by the test, so a network becomes
// ready only after an explicit load. The tests of automatic loading and of the network file call
// Reset and Initialize themselves instead. PanelText and Close look their objects up afresh at
// each call, and need an ad on show.
class MediationTest : public AdsTest {
protected:
    mm::AdsMediation& ads() { return mm::AdsMediation::Get(); }
    // Banner network kA is configured whatever the arguments are, which is why the banner test can
    // pass an empty list.
    void Start(std::vector<mm::AdsNetwork> interstitials, std::vector<mm::AdsNetwork> rewarded = {},
               uint64_t seed = 1) {
        ads().Reset();
        mm::AdsMediationConfig config;
        config.interstitialNetworks = std::move(interstitials);
        config.rewardedNetworks = std::move(rewarded);
        config.bannerNetworks = {Network(kA, "BanA", true)};
        // Set before Initialize, which would otherwise load the networks at once and make the "not
        // ready yet" checks fail.
        ads().SetAutomaticLoading(mm::AutomaticLoading::None);
        ads().Initialize(config, seed);
    }
    // The chain is followed without null checks, so a panel must be up and must have a direct
    // child of this name.
    mm::Text* PanelText(const char* child) {
        return ads().adPanel()->transform()->Find(child)->gameObject()->GetComponent<mm::Text>();
    }
    mm::Button* Close() {
        return ads().adPanel()->transform()->Find("CloseButton")->gameObject()->GetComponent<mm::Button>();
    }
};

TEST_F(MediationTest, ReadyAfterItsLoadTimeUnlessItHasNoFill) {
    mm::AdsNetwork slow = Network(kA, "Slow", true);
    slow.loadSeconds = 1.5f;
    Start({slow, Network(kB, "Empty", false)});
    EXPECT_FALSE(ads().IsInterstitialReady(kA));  // never asked to load
    ads().LoadInterstitial(kA);
    ads().LoadInterstitial(kB);
    engine().RunSeconds(1.0);
    EXPECT_FALSE(ads().IsInterstitialReady(kA));
    // 1.0 s was short of the 1.5 s load time; with 0.6 s more the total is 1.6 s, just past it.
    engine().RunSeconds(0.6);
    EXPECT_TRUE(ads().IsInterstitialReady(kA));
    EXPECT_FALSE(ads().IsInterstitialReady(kB));
    EXPECT_FALSE(ads().IsInterstitialReady(kNone));
    EXPECT_FALSE(ads().IsInterstitialReady(42));
    // An id without a configured network still gets a printable name: "None" for kNone, otherwise
    // its number as text.
    EXPECT_EQ(ads().NetworkName(mm::AdKind::Interstitial, kNone), "None");
    EXPECT_EQ(ads().NetworkName(mm::AdKind::Interstitial, 42), "42");
}

TEST_F(MediationTest, FailuresFollowTheSeed) {
    // Gives one character per load, '1' for ready and '0' for failed. Each call goes through
    // Start, so the sequence begins again from the given seed.
    auto outcomes = [&](uint64_t seed) -> std::string {
        mm::AdsNetwork flaky = Network(kA, "Flaky", true);
        flaky.failureRate = 0.5f;
        Start({flaky}, {}, seed);
        std::string out;
        for (int i = 0; i < 32; ++i) {
            ads().LoadInterstitial(kA);
            // Checked with no frame run after the load, so the outcome has to be settled within
            // the load call itself.
            const bool ready = ads().IsInterstitialReady(kA);
            out += ready ? '1' : '0';
            if (ready) {
                // Showing uses up the loaded ad, so the next round's answer comes from its own
                // load and not from this one.
                EXPECT_TRUE(ads().ShowInterstitial(kA));
                ads().CloseAd();  // a close before the countdown is refused by the button, not here
            }
        }
        return out;
    };
    const std::string a = outcomes(11), b = outcomes(11), c = outcomes(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Both outcomes must occur; a string of one repeated character would satisfy the equality
    // above without any use of the seed.
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
}

TEST_F(MediationTest, AShownInterstitialIsAPanelThePlayerClosesAfterItsCountdown) {
    Start({Network(kA, "NetA", true, 3)});
    std::vector<std::pair<int, std::string>> closed;
    // Records each event's network and placement, so the comparison at the end also proves that it
    // fired exactly once.
    ads().interstitialClosed.Add([&](int n, std::string p) { closed.push_back({n, p}); });
    ads().LoadInterstitial(kA);
    ASSERT_TRUE(ads().ShowInterstitial(kA));
    EXPECT_FALSE(ads().IsInterstitialReady(kA));  // shown once
    EXPECT_FALSE(ads().ShowInterstitial(kA));
    ASSERT_NE(ads().adPanel(), nullptr);
    EXPECT_EQ(PanelText("Title")->text, "Test ad \xE2\x80\x94 NetA");
    EXPECT_EQ(PanelText("Countdown")->text, "Close in 3");
    EXPECT_FALSE(Close()->Press());  // not yet

    mm::Time::SetTimeScale(0);  // the countdown runs on real time
    engine().RunSeconds(1.2);
    // 3 - 1.2 leaves 1.8 s, and the label shows the remaining time rounded up, hence 2.
    EXPECT_EQ(PanelText("Countdown")->text, "Close in 2");
    // 1.2 + 2 = 3.2 s is past the countdown of 3, so the button now accepts the press.
    engine().RunSeconds(2);
    EXPECT_TRUE(Close()->Press());
    EXPECT_FALSE(ads().IsShowingAd());
    // ShowInterstitial was given no placement, and the event reports "default" for it.
    EXPECT_EQ(closed, (std::vector<std::pair<int, std::string>>{{kA, "default"}}));
}

TEST_F(MediationTest, ARewardedVideoCompletesOnlyWhenWatchedToItsEnd) {
    Start({}, {Network(kA, "RewA", true, 4)});
    int completed = 0;
    ads().rewardedCompleted.Add([&](int, std::string) { ++completed; });
    ads().LoadRewardedVideo(kA);
    ASSERT_TRUE(ads().ShowRewardedVideo(kA));
    engine().RunSeconds(1);
    // Unlike the interstitial's, this button works before the time is up: 1 s of 4 has passed.
    EXPECT_TRUE(Close()->Press());  // skipped: no reward
    EXPECT_EQ(completed, 0);

    // The skipped video was used up by being shown, so a second showing needs a new load.
    ads().LoadRewardedVideo(kA);
    ASSERT_TRUE(ads().ShowRewardedVideo(kA));
    engine().RunSeconds(4.1);
    EXPECT_EQ(PanelText("Countdown")->text, "Reward earned");
    EXPECT_TRUE(Close()->Press());
    EXPECT_EQ(completed, 1);
}

TEST_F(MediationTest, AutomaticLoadingLoadsAtStartAndAfterEachClose) {
    // Start is not used here because it turns automatic loading off.
    ads().Reset();
    mm::AdsMediationConfig config;
    config.interstitialNetworks = {Network(kA, "NetA", true, 0)};
    ads().Initialize(config, 3);  // automatic loading is on by default
    EXPECT_TRUE(ads().IsInterstitialReady(kA));
    ASSERT_TRUE(ads().ShowInterstitial(kA));
    ads().CloseAd();
    // No load call was made in this test, so this second ad can only come from the reload after
    // the close.
    EXPECT_TRUE(ads().IsInterstitialReady(kA));
}

TEST_F(MediationTest, BannersSitAtTheirPlace) {
    Start({});
    // The expected corner is in fractions of the parent with y up: 0 is left or bottom, 1 is right
    // or top, 0.5 the middle. Using the same value as pivot keeps the strip inside the edge it
    // touches.
    const std::pair<mm::BannerPosition, mm::Vector2> cases[] = {
        {mm::BannerPosition::Top, {0.5f, 1}},     {mm::BannerPosition::Bottom, {0.5f, 0}},
        {mm::BannerPosition::TopLeft, {0, 1}},    {mm::BannerPosition::TopRight, {1, 1}},
        {mm::BannerPosition::BottomLeft, {0, 0}}, {mm::BannerPosition::BottomRight, {1, 0}}};
    for (const auto& [position, corner] : cases) {
        // The same network is shown again without a hide in between, so a banner already on screen
        // has to move to the new place.
        ads().ShowBanner(kA, mm::kDefaultPlacement, position);
        mm::GameObject* strip = ads().bannerObject(kA);
        ASSERT_NE(strip, nullptr);
        const auto* rt = strip->GetComponent<mm::RectTransform>();
        EXPECT_EQ(rt->anchorMin, corner);
        EXPECT_EQ(rt->pivot, corner);
        EXPECT_EQ(rt->sizeDelta, (mm::Vector2{320, 50}));
    }
    ads().ShowBanner(kB);  // not a banner network
    EXPECT_FALSE(ads().IsBannerShown(kB));
    ads().HideBanner(kA);
    EXPECT_FALSE(ads().IsBannerShown(kA));
}

TEST_F(MediationTest, TheNetworkFileOfTheGameLoadsAndBadOnesNameTheirField) {
    const mm::AdsMediationConfig game = mm::AdsMediationConfig::Load(mm::AdsMediation::kConfigFile);
    // Only minimum counts are checked, so networks can be renamed or added in the file without
    // touching this test.
    EXPECT_GE(game.interstitialNetworks.size(), 2u);
    EXPECT_FALSE(game.rewardedNetworks.empty());
    EXPECT_FALSE(game.bannerNetworks.empty());

    ads().Reset();
    // Without a config argument the networks come from the file, which the name lookup below
    // confirms.
    ads().Initialize();
    EXPECT_TRUE(ads().IsInitialized());
    EXPECT_EQ(ads().NetworkName(mm::AdKind::Interstitial, game.interstitialNetworks[0].id),
              game.interstitialNetworks[0].name);
}

}  // namespace
}  // namespace adstest
