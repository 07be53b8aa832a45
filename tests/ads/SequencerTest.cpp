// The ad sequencer: first ready network wins, the none marker and the failover lead to the promotion
// screen, banners, the rewarded walk, completion events and reloads, one live sequencer per process.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace adstest {
namespace {

using Label = Adq::Scenes::_Scenes;

// Checks which ad the sequencer brings up for a given configuration, and what it loads, hides and
// logs on the way. A test fills the shared handler's sequences first and then calls Caller(),
// which builds the sequencer on that handler and loads the networks. It then makes a request and
// compares the recorded package calls, the captured log and the promotion screen with what the
// configuration asks for. In these tests kX stands for a network that has nothing ready, while
// kNone is a marker and no network at all.
class SequencerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        StartPackage();
        handler = MakeHandler();
    }
    // Fill in handler->_scenes before calling this, because the sequencer is made from the handler
    // and the load follows at once. The handler stays shared, so a later change to it, such as
    // switching the log off, still reaches the sequencer.
    AdqCaller* Caller() {
        AdqCaller* c = MakeCaller(handler);
        LoadEverything();
        return c;
    }
    // Looks the screen up through the live Instance, so a test needs no caller pointer in hand. A
    // missing screen counts as not up.
    bool ScreenUp() const {
        mm::GameObject* screen = AdqCaller::Instance->CP.CP.Get();
        return screen && screen->activeSelf();
    }
    // Matches the line for a listed network and the one for the failover, since both begin with
    // these words.
    int ShowingLines(const mm::LogCapture& log) const { return log.Count("Showing Ad of Sequence"); }

    std::shared_ptr<Adq::DataHandler> handler;
};

TEST_F(SequencerTest, FirstReadyNetworkOfTheListIsShown) {
    // X is asked first and is not ready, so the walk moves on to B. A stands by as failover and
    // must not be reached.
    handler->_scenes = {Sequence(Label::LevelSelection, {kX, kB}, kA)};
    AdqCaller* caller = Caller();
    mm::LogCapture log;
    caller->ShowInterstitialAd(0);
    EXPECT_EQ(Calls("ShowInterstitial"), std::vector<std::string>{"ShowInterstitial 2"});
    EXPECT_TRUE(mm::AdsMediation::Get().IsShowingAd());
    // Exactly one line: the network that was passed over leaves no trace in the log.
    ASSERT_EQ(ShowingLines(log), 1);
    EXPECT_TRUE(log.Contains("Showing Ad of Sequence with Scene Name : LevelSelection and Ad Network is : NetB"));
    EXPECT_FALSE(ScreenUp());
    // The failover is never asked once a listed network was ready.
    EXPECT_EQ(Calls("IsInterstitialReady"),
              (std::vector<std::string>{"IsInterstitialReady 3", "IsInterstitialReady 2"}));
}

TEST_F(SequencerTest, NoneMarkerEndsTheWalkWithThePromotion) {
    // X is not ready, so the walk reaches the marker in second place. B would be next, but the
    // marker ends the walk even though a listed network and a failover are left.
    handler->_scenes = {Sequence(Label::MainMenu, {kX, kNone, kB}, kA)};
    AdqCaller* caller = Caller();
    mm::LogCapture log;
    caller->ShowInterstitialAd(0);
    EXPECT_TRUE(log.Contains("Time to Show CP"));
    EXPECT_TRUE(ScreenUp());
    EXPECT_TRUE(caller->isShowingCP());
    EXPECT_EQ(mm::Time::timeScale(), 0);
    // B and the failover are never asked, nothing of the package is shown.
    EXPECT_EQ(Calls("IsInterstitialReady"), std::vector<std::string>{"IsInterstitialReady 3"});
    EXPECT_TRUE(Calls("ShowInterstitial").empty());
}

// Covers what happens once the list gives nothing: a ready failover shows its ad, one that is not
// ready shows nothing, and the none marker as failover leads to the promotion screen.
TEST_F(SequencerTest, FailoverAndItsAbsence) {
    struct Case {
        const char* what;
        std::vector<int> list;
        int failOver;
        bool packageAd;                  // an ad of the package comes up
        bool promotion;                  // the promotion screen comes up
        std::vector<std::string> lines;  // what the sequencer writes
    };
    // Each case has a single sequence, so the promotion cases expect a single banner line. The
    // lines are compared as a whole and in order, which also proves that nothing else was written.
    const Case cases[] = {
        {"list not ready, failover ready",
         {kX},
         kA,
         true,
         false,
         {"Showing Ad of Sequence with Scene Name : Gameplay and failover : NetA"}},
        {"empty list, failover not ready: silent", {}, kX, false, false, {}},
        {"list not ready, failover none", {kX}, kNone, false, true, {"Time to Show CP", "Hiding All Banner"}},
        {"empty list, failover none", {}, kNone, false, true, {"Time to Show CP", "Hiding All Banner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves its package ad open, so the package starts afresh before each
        // case.
        RestartPackage();
        handler->_scenes = {Sequence(Label::Gameplay, c.list, c.failOver)};
        AdqCaller* caller = Caller();
        mm::LogCapture log;
        caller->ShowInterstitialAd(0);
        EXPECT_EQ(mm::AdsMediation::Get().IsShowingAd(), c.packageAd);
        EXPECT_EQ(ScreenUp(), c.promotion);
        std::vector<std::string> lines;
        for (const mm::LogLine& l : log.Lines()) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines);  // the promotion hides the banners on its way up
        // One sequencer may live at a time. If this one stayed, the next Caller() would make a
        // second one, which is removed in favour of the first.
        mm::DestroyImmediate(caller->gameObject());
        // The promotion cases end with the screen still up and the time scale at 0, which would
        // otherwise carry over into the next case.
        mm::Time::SetTimeScale(1);
    }
}

TEST_F(SequencerTest, BannersFollowTheirSequenceAndStayAwayWhileThePromotionIsUp) {
    // Sequence 0 has a banner on A and leads straight to the promotion: its list holds just the
    // marker. Sequence 1 has no banner, for the last check.
    handler->_scenes = {Sequence(Label::MainMenu, {kNone}, kNone, true, kA), Sequence(Label::LevelSelection, {}, kX),
                        Sequence(Label::Gameplay, {}, kX)};
    handler->_scenes[0]._banner.position = mm::BannerPosition::TopRight;
    AdqCaller* caller = Caller();
    caller->ShowBanner(0);
    EXPECT_TRUE(mm::AdsMediation::Get().IsBannerShown(kA));

    // Showing the promotion hides the banners; a banner request meanwhile does nothing, silently.
    caller->ShowInterstitialAd(0);
    ASSERT_TRUE(caller->isShowingCP());
    EXPECT_FALSE(mm::AdsMediation::Get().IsBannerShown(kA));
    // Forget the calls made so far, so that an empty trace below speaks for the refused banner
    // request alone.
    trace.clear();
    mm::LogCapture log;
    caller->ShowBanner(0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(mm::AdsMediation::Get().IsBannerShown(kA));

    // A sequence without a banner still logs its network.
    caller->HideBanner();
    log.Clear();
    // The HideBanner call above does not make the sequencer forget its banner: closing the screen
    // shows A again all the same.
    PromotionCloseButton(caller->CP.CP.Get())->Press();
    EXPECT_TRUE(mm::AdsMediation::Get().IsBannerShown(kA));  // closing brings the sequence's banner back
    caller->ShowBanner(1);
    EXPECT_TRUE(log.Contains("Loading & Showing Banner with Scene Name : LevelSelection and Ad Network : None"));
}

TEST_F(SequencerTest, HideBannerLogsOncePerSequenceAndHidesOnlyRealBanners) {
    // Three sequences, of which the middle one alone has a banner. Hiding therefore writes three
    // lines but makes one call to the package, for network 2.
    handler->_scenes = {Sequence(Label::MainMenu, {}, kX), Sequence(Label::LevelSelection, {}, kX, true, kB),
                        Sequence(Label::Gameplay, {}, kX)};
    AdqCaller* caller = Caller();
    caller->ShowBanner(1);
    ASSERT_TRUE(mm::AdsMediation::Get().IsBannerShown(kB));
    mm::LogCapture log;
    trace.clear();
    caller->HideBanner();
    EXPECT_EQ(log.Count("Hiding All Banner"), 3);
    EXPECT_EQ(Calls("HideBanner"), std::vector<std::string>{"HideBanner 2"});
    EXPECT_FALSE(mm::AdsMediation::Get().IsBannerShown(kB));
}

// Unlike the interstitial walk, which stops at the none marker, the rewarded walk steps over it
// and goes on to the next network.
TEST_F(SequencerTest, RewardedWalkSkipsNoneAndFallsBackToTheFailover) {
    struct Case {
        std::vector<int> list;
        int failOver;
        const char* shown;  // expected show call, or "" for none
        const char* line;
    };
    // In the first case the marker is skipped and A plays. In the second X is not ready, so
    // failover B plays. In the third nothing is left, and the request ends without a call or a log
    // line.
    const Case cases[] = {
        {{kNone, kA}, kX, "ShowRewardedVideo 1", "Showing Rewarded Ad of Ad Network : RewA"},
        {{kX}, kB, "ShowRewardedVideo 2", "Showing Rewarded Ad of failover : RewB"},
        {{kX}, kNone, "", ""},
    };
    for (const Case& c : cases) {
        RestartPackage();
        handler->_scenes = {Sequence(Label::RewardedVideo, {}, kX)};
        handler->rewardedSequence._networkList = c.list;
        handler->rewardedSequence.failOver = c.failOver;
        AdqCaller* caller = Caller();
        mm::LogCapture log;
        caller->ShowRewardedVideo();
        const auto shows = Calls("ShowRewardedVideo");
        // An empty string marks the case without a show call, so its first character is enough to
        // tell them apart.
        if (*c.shown) {
            EXPECT_EQ(shows, std::vector<std::string>{c.shown});
            EXPECT_TRUE(log.Contains(c.line));
        } else {
            EXPECT_TRUE(shows.empty());
            EXPECT_TRUE(log.Lines().empty());  // no in-house fallback for rewarded videos
        }
        mm::DestroyImmediate(caller->gameObject());
    }
}

TEST_F(SequencerTest, CompletionEventsAfterASceneLoad) {
    // Between them the two sequences name A, B, C and X, so the reload check below can tell
    // whether both were visited.
    handler->_scenes = {Sequence(Label::MainMenu, {kA}, kB), Sequence(Label::Loading, {kC}, kX)};
    handler->rewardedSequence._networkList = {kA};
    handler->rewardedSequence.failOver = kB;
    AdqCaller* caller = Caller();
    engine().sceneLoaded.Raise(*engine().activeScene());  // subscribes the handlers and loads everything

    // A watched rewarded video with nobody listening: nothing happens.
    mm::AdsMediation::Get().LoadRewardedVideo(kA);
    caller->ShowRewardedVideo();
    engine().RunSeconds(3);
    EXPECT_NO_THROW(mm::AdsMediation::Get().CloseAd());

    // Counts from here on. The video watched before the listener was added must not be reported to
    // it later, so the total ends at 1 and not 2.
    int raised = 0;
    AdqCaller::OnRewardedVideoCompleted.Add([&] { ++raised; });
    engine().RunFrames(1);
    caller->ShowRewardedVideo();
    engine().RunSeconds(3);
    mm::AdsMediation::Get().CloseAd();
    EXPECT_EQ(raised, 1);

    // After an interstitial closes, every configured network is asked to load again.
    caller->ShowInterstitialAd(0);
    ASSERT_TRUE(mm::AdsMediation::Get().IsShowingAd());
    engine().RunSeconds(3);
    // Cleared after the show, so that the loads found below are those set off by the close.
    trace.clear();
    mm::AdsMediation::Get().CloseAd();
    // The order follows the configuration: each sequence's list and then its failover, so A and B
    // (1, 2) come before C and X (4, 3).
    EXPECT_EQ(Calls("LoadInterstitial"), (std::vector<std::string>{"LoadInterstitial 1", "LoadInterstitial 2",
                                                                   "LoadInterstitial 4", "LoadInterstitial 3"}));
    EXPECT_EQ(Calls("LoadRewardedVideo"), (std::vector<std::string>{"LoadRewardedVideo 1", "LoadRewardedVideo 2"}));

    // Once the scene is unloaded, closed ads no longer reach the sequencer.
    engine().sceneUnloaded.Raise("MainMenu");
    caller->ShowInterstitialAd(0);
    engine().RunSeconds(3);
    // The same steps as before the unload, so the missing loads can be put down to the handlers
    // being gone.
    trace.clear();
    mm::AdsMediation::Get().CloseAd();
    EXPECT_TRUE(Calls("LoadInterstitial").empty());
}

TEST_F(SequencerTest, LoadAdsLogsEveryNetworkOfTheSequenceAndTheRewardedOnes) {
    handler->_scenes = {Sequence(Label::MainMenu, {}, kX), Sequence(Label::PlayerSelection, {kA, kNone}, kB)};
    handler->rewardedSequence._networkList = {kB};
    handler->rewardedSequence.failOver = kNone;
    AdqCaller* caller = Caller();
    mm::LogCapture log;
    caller->LoadAds(1);
    // The sequence's list comes first, then its failover, then the rewarded list and its failover.
    // The none marker gets a line like a network does. Sequence 0 with its X does not appear,
    // because the index asked for is 1.
    const std::vector<std::string> expected = {
        "Loading Ad of Sequence with Scene Name : PlayerSelection and Ad Network is : NetA",
        "Loading Ad of Sequence with Scene Name : PlayerSelection and Ad Network is : None",
        "Loading Ad of Sequence with Scene Name : PlayerSelection and failover : NetB",
        "Loading Rewarded Video Sequence with Scene Name : PlayerSelection and Ad Network : RewB",
        "Loading Rewarded Video Sequence with Scene Name : PlayerSelection and failover : None"};
    // The sizes must agree before the loop, which reads the log by the index of the expected
    // lines.
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.Lines()[i].text, expected[i]);
    EXPECT_EQ(Calls("LoadInterstitial").size(), 3u);

    // With logging off the sequencer is silent.
    handler->showLog = false;
    log.Clear();
    caller->LoadAds(1);
    caller->ShowInterstitialAd(1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SequencerTest, AnIndexOutsideTheConfigurationIsAnErrorNotACrash) {
    handler->_scenes = {Sequence(Label::MainMenu, {kA}, kB)};
    AdqCaller* caller = Caller();
    mm::GameObject* icon = engine().CreateObject("Icon");
    // Logged as an error while the ad log is on; with it off the ad layer stays silent about it too.
    for (bool showLog : {true, false}) {
        SCOPED_TRACE(showLog ? "log on" : "log off");
        handler->showLog = showLog;
        mm::LogCapture log;
        // With one sequence, 0 is the sole valid index. The values test below the range, the first
        // one past its end and far beyond it. Three indexes times four calls give the 12 error
        // lines expected with the log on.
        for (int bad : {-1, 1, 99}) {
            caller->ShowInterstitialAd(bad);
            caller->ShowBanner(bad);
            caller->LoadAds(bad);
            caller->ShowIconAd(icon, bad);
        }
        EXPECT_EQ(log.Count("is outside the ad configuration, which has 1 sequences"), showLog ? 12 : 0);
        if (!showLog) {
            EXPECT_TRUE(log.Lines().empty());
        }
        EXPECT_FALSE(mm::AdsMediation::Get().IsShowingAd());
        EXPECT_FALSE(icon->activeSelf());  // an icon of no sequence stays hidden
    }
}

TEST_F(SequencerTest, OneSequencerPerProcessAndTheFacadeReachesIt) {
    handler->_scenes = {Sequence(Label::MainMenu, {kA}, kB)};
    AdqCaller* first = Caller();
    ASSERT_EQ(AdqCaller::Instance.Get(), first);
    // Living in the persistent scene lets the sequencer outlast a change of scene.
    EXPECT_EQ(first->gameObject()->scene(), engine().persistentScene());

    engine().BeginBatch();
    auto* second = engine().CreateObject("AdqCaller copy")->AddComponent<AdqCaller>();
    second->_handler = MakeHandler();
    engine().EndBatch();
    // The copy is destroyed during the next frame, so its raw pointer must not be used after that.
    // The Ref can still be asked whether its object is alive.
    const mm::Ref<AdqCaller> copy(second);
    engine().RunFrames(1);
    EXPECT_EQ(AdqCaller::Instance.Get(), first);
    EXPECT_FALSE(copy.Alive());
    // The first sequencer keeps its own configuration and does not take over the one the copy
    // brought along.
    EXPECT_EQ(first->_handler, handler);

    AdqCaller::ShowInterstitialOnInstance(0);
    EXPECT_EQ(Calls("ShowInterstitial"), std::vector<std::string>{"ShowInterstitial 1"});
    mm::DestroyImmediate(first->gameObject());
    EXPECT_NO_THROW(AdqCaller::ShowInterstitialOnInstance(0));  // no sequencer: nothing
}

}  // namespace
}  // namespace adstest
