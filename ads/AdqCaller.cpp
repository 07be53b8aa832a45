/*
 * Serves ad requests by walking ordered network lists against the mediation package. Awake claims
 * the single live instance, switches automatic loading off and starts the promotion request; Start
 * then hooks the scene events and builds the hidden promotion screen. From there a scene load
 * subscribes to the ad events and asks for ads, a scene unload drops those subscriptions, and a
 * closed interstitial triggers another round of loading. Show requests take the first ready
 * network, then the failover, and an interstitial request can end in the promotion screen instead.
 */
#include "ads/AdqCaller.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/packages/AdsMediation.h"

namespace {

mm::AdsMediation& Ads() {
    return mm::AdsMediation::Get();
}

std::string NameOf(mm::AdKind kind, int network) {
    return Ads().NetworkName(kind, network);
}

}  // namespace

mm::Ref<AdqCaller> AdqCaller::Instance;
RewardedVideoCompleted AdqCaller::OnRewardedVideoCompleted;
std::function<bool()> AdqCaller::GamePaused;

// Ids start at 1, and Clear does not reset next_, so an id kept from before a Clear does not match
// a callback added later.
int RewardedVideoCompleted::Add(std::function<void()> callback) {
    callbacks_.push_back({++next_, std::move(callback)});
    return next_;
}

void RewardedVideoCompleted::Remove(int id) {
    std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

// Callbacks run in the order they were added. Because the loop walks a copy, one that is removed
// during the round still runs in it, and one that is added waits for the next Raise.
void RewardedVideoCompleted::Raise() {
    auto copy = callbacks_;
    for (auto& c : copy) c.second();
}

// ---------------------------------------------------------------- life cycle

void AdqCaller::Awake() {
    // A second sequencer destroys its whole object and leaves before it touches the package or
    // requests data. Start and OnDestroy repeat the identity test, so such a copy neither hooks
    // events nor clears the Instance that belongs to the first.
    if (Instance.Alive() && Instance.Get() != this) {
        mm::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Before the package's run time starts (the sequencer comes first on its object): the package then
    // loads nothing by itself, not even at its start; every load is the sequencer's.
    Ads().SetAutomaticLoading(mm::AutomaticLoading::None);
    mm::Engine::Current().DontDestroyOnLoad(transform()->root()->gameObject());
    // The settings must be read before LoadData, because the request it starts takes dburl, the
    // time-outs and the size limits from them.
    Adq::LoadAdsSettings();
    LoadData();
}

void AdqCaller::Start() {
    if (Instance.Get() != this) return;
    mm::Engine& engine = mm::Engine::Current();
    // The hooks hold a Ref and ask it again at each call, so a null answer turns the event into a
    // no-op instead of a call through a stale this.
    const mm::Ref<AdqCaller> self(this);
    sceneLoadedHook_ = engine.sceneLoaded.Add([self](mm::Scene& scene) {
        if (AdqCaller* c = self.Get())
            mm::Engine::Current().Guard(c, "OnSceneLoaded", [&] { c->OnSceneLoaded(scene); });
    });
    sceneUnloadedHook_ = engine.sceneUnloaded.Add([self](const std::string& scene) {
        if (AdqCaller* c = self.Get())
            mm::Engine::Current().Guard(c, "OnsceneUnloaded", [&] { c->OnsceneUnloaded(scene); });
    });
    if (!_handler) throw mm::MissingReference("AdqCaller: _handler is not set");
    mm::GameObject* screen = _handler->CreateInterstitial(gameObject());
    screen->SetActive(false);  // shown only by ShowCP
    CP.CP = screen;
}

void AdqCaller::OnDestroy() {
    if (Instance.Get() != this) return;
    if (mm::Engine::HasCurrent()) {
        mm::Engine::Current().sceneLoaded.Remove(sceneLoadedHook_);
        mm::Engine::Current().sceneUnloaded.Remove(sceneUnloadedHook_);
    }
    // Called directly to drop the two ad subscriptions; it ignores its scene argument.
    OnsceneUnloaded({});
    Instance = nullptr;
}

void AdqCaller::ShowInterstitialOnInstance(int sequenceID) {
    if (AdqCaller* c = Instance.Get()) c->ShowInterstitialAd(sequenceID);
}

void AdqCaller::OnSceneLoaded(mm::Scene& /*scene*/) {
    // One subscription each while a scene is loaded, however often loads and unloads pair up.
    const mm::Ref<AdqCaller> self(this);
    if (!interstitialHook_)
        interstitialHook_ = Ads().interstitialClosed.Add([self](int network, std::string placement) {
            if (AdqCaller* c = self.Get())
                mm::Engine::Current().Guard(c, "InterstitialAdCompleted",
                                            [&] { c->InterstitialAdCompleted(network, placement); });
        });
    if (!rewardedHook_)
        rewardedHook_ = Ads().rewardedCompleted.Add([self](int network, std::string placement) {
            if (AdqCaller* c = self.Get())
                mm::Engine::Current().Guard(c, "RewardedAdCompleted",
                                            [&] { c->RewardedAdCompleted(network, placement); });
        });
    // When the package is not initialized yet, this load is skipped and not queued; the next scene
    // load or closed interstitial asks again.
    if (Ads().IsInitialized()) LoadAllAds();
}

void AdqCaller::OnsceneUnloaded(const std::string& /*scene*/) {
    if (interstitialHook_) Ads().interstitialClosed.Remove(interstitialHook_);
    if (rewardedHook_) Ads().rewardedCompleted.Remove(rewardedHook_);
    // Zero means not subscribed. Without this reset OnSceneLoaded would take the old ids for live
    // subscriptions and add none.
    interstitialHook_ = rewardedHook_ = 0;
}

// With automatic loading off, this is what refills the networks after an interstitial closes.
// LoadAllAds asks the rewarded networks again as well.
void AdqCaller::InterstitialAdCompleted(int /*network*/, const std::string& /*placement*/) {
    LoadAllAds();
}

void AdqCaller::RewardedAdCompleted(int /*network*/, const std::string& /*placement*/) {
    if (OnRewardedVideoCompleted.Count() > 0) OnRewardedVideoCompleted.Raise();
}

// ---------------------------------------------------------------- helpers

void AdqCaller::ShowLog(const std::string& Log) const {
    // Callers build their text before this switch is tested, so the network name lookups run even
    // with the log off.
    if (_handler && _handler->showLog) mm::LogInfo(Log);
}

// Separates two kinds of failure: a missing asset throws, while a bad index gives null and the
// callers then do nothing. With 3 sequences, 0 to 2 are valid, and -1 and 3 give null. The result
// points into the asset's own vector, so it must not be kept across a change to _scenes.
const Adq::Scenes* AdqCaller::SequenceAt(int index, const char* operation) const {
    if (!_handler) throw mm::MissingReference("AdqCaller: _handler is not set");
    const auto& scenes = _handler->_scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        // A configuration error, but the ad layer speaks only when its log is on.
        if (_handler->showLog)
            mm::LogError(std::string("AdqCaller.") + operation + ": sequence index " + std::to_string(index) +
                         " is outside the ad configuration, which has " + std::to_string(scenes.size()) + " sequences");
        return nullptr;
    }
    return &scenes[static_cast<size_t>(index)];
}

std::string AdqCaller::Label(const Adq::Scenes& s) const {
    return mm::EnumToString(s._scenes);
}

// ---------------------------------------------------------------- loading

void AdqCaller::LoadAllAds() {
    if (!_handler) return;
    // Requests are not merged across sequences. Lists {1, 2} with failover 3 and {1} with failover
    // 0 ask for 1, 2, 3, 1 and 0, in that order.
    for (const Adq::Scenes& s : _handler->_scenes) {
        for (int n : s._interstitial._networkList) Ads().LoadInterstitial(n);
        Ads().LoadInterstitial(s._interstitial.failOver);
    }
    for (int r : _handler->rewardedSequence._networkList) Ads().LoadRewardedVideo(r);
    Ads().LoadRewardedVideo(_handler->rewardedSequence.failOver);
}

void AdqCaller::LoadAds(int SequenceIndex) {
    const Adq::Scenes* s = SequenceAt(SequenceIndex, "LoadAds");
    if (!s) return;
    const std::string L = Label(*s);
    for (int n : s->_interstitial._networkList) {
        ShowLog("Loading Ad of Sequence with Scene Name : " + L +
                " and Ad Network is : " + NameOf(mm::AdKind::Interstitial, n));
        Ads().LoadInterstitial(n);
    }
    const int f = s->_interstitial.failOver;
    ShowLog("Loading Ad of Sequence with Scene Name : " + L + " and failover : " + NameOf(mm::AdKind::Interstitial, f));
    Ads().LoadInterstitial(f);
    // The rewarded sequence is shared, so LoadAds asks for these same networks whichever index it
    // was given; only the scene name in the log lines differs.
    const Adq::SequenceRewarded& rs = _handler->rewardedSequence;
    for (int r : rs._networkList) {
        ShowLog("Loading Rewarded Video Sequence with Scene Name : " + L +
                " and Ad Network : " + NameOf(mm::AdKind::Rewarded, r));
        Ads().LoadRewardedVideo(r);
    }
    ShowLog("Loading Rewarded Video Sequence with Scene Name : " + L +
            " and failover : " + NameOf(mm::AdKind::Rewarded, rs.failOver));
    Ads().LoadRewardedVideo(rs.failOver);
}

// ---------------------------------------------------------------- showing

void AdqCaller::ShowInterstitialAd(int SequenceIndex) {
    const Adq::Scenes* s = SequenceAt(SequenceIndex, "ShowInterstitialAd");
    if (!s) return;
    const std::string L = Label(*s);
    for (int n : s->_interstitial._networkList) {
        // A 0 ends the walk even when a later network is ready. With {4, 0, 7} and 4 not ready,
        // the promotion is chosen, and neither 7 nor the failover is looked at. The walk also ends
        // here when ShowCP finds no picture and shows nothing.
        if (n == 0) {
            ShowLog("Time to Show CP");
            ShowCP(SequenceIndex);
            return;
        }
        if (Ads().IsInterstitialReady(n)) {
            ShowLog("Showing Ad of Sequence with Scene Name : " + L +
                    " and Ad Network is : " + NameOf(mm::AdKind::Interstitial, n));
            Ads().ShowInterstitial(n);
            return;
        }
    }
    const int f = s->_interstitial.failOver;
    // Reached only when the list held no 0 and no ready network. Readiness is asked before the
    // test for 0, so with list {4} and failover 0 the promotion opens once both 4 and 0 are
    // reported not ready.
    if (Ads().IsInterstitialReady(f)) {
        ShowLog("Showing Ad of Sequence with Scene Name : " + L +
                " and failover : " + NameOf(mm::AdKind::Interstitial, f));
        Ads().ShowInterstitial(f);
    } else if (f == 0) {
        ShowLog("Time to Show CP");
        ShowCP(SequenceIndex);
    }
    // A failover that names a network which is not ready: nothing is shown, nothing is logged.
}

void AdqCaller::ShowBanner(int SequenceIndex) {
    // Keeps a banner from covering the promotion screen. CloseCP has to clear this flag before it
    // calls here, or its banner would be dropped.
    if (showingCP) return;
    const Adq::Scenes* s = SequenceAt(SequenceIndex, "ShowBanner");
    if (!s) return;
    ShowLog("Loading & Showing Banner with Scene Name : " + Label(*s) +
            " and Ad Network : " + NameOf(mm::AdKind::Banner, s->_banner._network));
    if (s->_banner._showBanner)
        Ads().ShowBanner(s->_banner._network, mm::kDefaultPlacement, s->_banner.position, mm::BannerSize::Standard);
}

void AdqCaller::HideBanner() {
    if (!_handler) throw mm::MissingReference("AdqCaller: _handler is not set");
    // No record is kept of which banner is up, so the network of each sequence with a banner is
    // told to hide. A network used by two sequences is told twice.
    for (const Adq::Scenes& s : _handler->_scenes) {
        ShowLog("Hiding All Banner");
        if (s._banner._showBanner) Ads().HideBanner(s._banner._network);
    }
}

void AdqCaller::ShowRewardedVideo() {
    if (!_handler) throw mm::MissingReference("AdqCaller: _handler is not set");
    const Adq::SequenceRewarded& rs = _handler->rewardedSequence;
    // Unlike in the interstitial walk, 0 is an ordinary entry here and no promotion stands in. If
    // neither the list nor the failover is ready, the call ends without an ad or a log line.
    for (int r : rs._networkList) {
        if (Ads().IsRewardedVideoReady(r)) {
            ShowLog("Showing Rewarded Ad of Ad Network : " + NameOf(mm::AdKind::Rewarded, r));
            Ads().ShowRewardedVideo(r);
            return;
        }
    }
    if (Ads().IsRewardedVideoReady(rs.failOver)) {
        ShowLog("Showing Rewarded Ad of failover : " + NameOf(mm::AdKind::Rewarded, rs.failOver));
        Ads().ShowRewardedVideo(rs.failOver);
    }
}

void AdqCaller::Describe(mm::TypeInfo<AdqCaller>& t) {
    // The registered names are string literals, so renaming a member in C++ does not rename it for
    // reflection.
    t.Base<mm::Behaviour>()
        .Field("_handler", &AdqCaller::_handler)
        .Op("LoadAds", &AdqCaller::LoadAds)
        .Op("ShowInterstitialAd", &AdqCaller::ShowInterstitialAd)
        .Op("ShowBanner", &AdqCaller::ShowBanner)
        .Op("HideBanner", &AdqCaller::HideBanner)
        .Op("ShowRewardedVideo", &AdqCaller::ShowRewardedVideo)
        .Op("HideIconAd", &AdqCaller::HideIconAd);
}
