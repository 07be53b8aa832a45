#pragma once
// AdsMediation: our own ads mediation package with test networks only. Its networks are named in
// content (config/adsMediation.json); each one fills or not, takes its load time and fails at its rate,
// drawn from a generator seeded when the run time starts, so a run with the same seed replays exactly.
// A shown ad is a real full-screen panel with a countdown and a close button that the player presses;
// a banner is a strip at one of six places. No outside company's network is reached or imitated.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace mm {

class GameObject;

/// The three kinds of ad; each has its own set of network ids, 0 meaning none in every set.
enum class AdKind { Interstitial, Rewarded, Banner };

/// What the package loads by itself.
enum class AutomaticLoading {
    None,  ///< nothing: the game asks for every load
    All    ///< every network when the run time starts, and each network again after its ad closed
};

/// Where a banner sits (the package's codes 0 to 5).
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// Banner sizes the package offers.
enum class BannerSize {
    Standard  ///< 320 x 50 canvas units
};

/// The placement every call uses unless the game names another.
inline constexpr std::string_view kDefaultPlacement = "default";

/// One test network as content describes it.
struct AdsNetwork {
    int id = 0;             ///< the network's code in its kind's set; 1 or more
    std::string name;       ///< enumerator name printed in logs and on the ad ("TestNetworkA")
    bool fill = true;       ///< false: the network never has an ad to give
    float loadSeconds = 1;  ///< real seconds from a load request until the ad is ready (or failed)
    float failureRate = 0;  ///< share of loads that fail, 0..1
    float adSeconds = 5;    ///< countdown of a shown ad, real seconds: until it can be closed
                            ///< (interstitial) or until its reward is earned (rewarded video)

    static void Describe(TypeInfo<AdsNetwork>& t);
};

/// Every network of the package, per kind.
struct AdsMediationConfig {
    std::vector<AdsNetwork> interstitialNetworks;  ///< interstitial set
    std::vector<AdsNetwork> rewardedNetworks;      ///< rewarded-video set
    std::vector<AdsNetwork> bannerNetworks;        ///< banner set

    static void Describe(TypeInfo<AdsMediationConfig>& t);
    /// Reads and checks a configuration file under content; throws ContentError naming the file and field.
    static AdsMediationConfig Load(const std::string& contentPath);
};

/// One call into the package, as the trace reports it.
struct AdsCall {
    std::string operation;               ///< "LoadInterstitial", "ShowBanner", "HideBanner", ...
    AdKind kind = AdKind::Interstitial;  ///< which set `network` belongs to
    int network = 0;                     ///< network id passed
    std::string placement;               ///< placement passed
};

/// The package's run time. One per process, reached through Get().
class AdsMediation {
public:
    /// The package.
    static AdsMediation& Get();

    /// File the networks are read from by Initialize().
    static constexpr const char* kConfigFile = "config/adsMediation.json";

    /// Starts the run time with the networks of kConfigFile (none, with a warning, when the file is
    /// missing or bad), seeded from the game's generator. A second call does nothing.
    void Initialize();
    /// Starts the run time with these networks and this seed (tests, tools); a second call does nothing.
    void Initialize(AdsMediationConfig config, uint64_t seed);
    /// True once Initialize has run.
    bool IsInitialized() const { return initialized_; }
    /// Back to the state before Initialize: networks, ads, banners and listeners are forgotten and the
    /// package's panels destroyed (a fresh engine or test starts clean).
    void Reset();

    /// Chooses what the package loads by itself; All starts loading every network now.
    void SetAutomaticLoading(AutomaticLoading mode);
    /// The current automatic-loading mode (All until the game changes it).
    AutomaticLoading automaticLoading() const { return automatic_; }

    /// Starts loading an interstitial of the network; nothing for none, an unknown id, or one already
    /// loading or ready.
    void LoadInterstitial(int network, std::string_view placement = kDefaultPlacement);
    /// True when an interstitial of the network can be shown now; false for none and unknown ids.
    bool IsInterstitialReady(int network, std::string_view placement = kDefaultPlacement);
    /// Shows the ready interstitial over the game; false (nothing shown) when it is not ready or
    /// another ad is up.
    bool ShowInterstitial(int network, std::string_view placement = kDefaultPlacement);

    /// As for interstitials, for rewarded videos.
    void LoadRewardedVideo(int network, std::string_view placement = kDefaultPlacement);
    bool IsRewardedVideoReady(int network, std::string_view placement = kDefaultPlacement);
    bool ShowRewardedVideo(int network, std::string_view placement = kDefaultPlacement);

    /// Shows a banner strip of the network at the position (moving it when it is already up); nothing
    /// for none or an unknown id.
    void ShowBanner(int network, std::string_view placement = kDefaultPlacement,
                    BannerPosition position = BannerPosition::Bottom, BannerSize size = BannerSize::Standard);
    /// Removes the network's banner strip, if it is up.
    void HideBanner(int network, std::string_view placement = kDefaultPlacement);
    /// True while the network's banner strip is up.
    bool IsBannerShown(int network) const;
    /// The banner strip of the network, or null.
    GameObject* bannerObject(int network) const;

    /// Raised with (network, placement) when a shown interstitial was closed.
    Event<int, std::string> interstitialClosed;
    /// Raised with (network, placement) when a rewarded video was watched to its end and closed.
    Event<int, std::string> rewardedCompleted;
    /// Raised for every call into the package (loads, shows, hides), for tests and diagnostics.
    Event<const AdsCall&> calls;

    /// The network's name in its set: "None" for 0, the number as text for an unknown id.
    std::string NetworkName(AdKind kind, int network) const;

    /// True while a full-screen ad is up.
    bool IsShowingAd() const;
    /// The full-screen ad's panel while it is up, else null.
    GameObject* adPanel() const;
    /// What the panel's close button does: closes the ad and raises its event. Nothing when no ad is up.
    void CloseAd();

private:
    enum class LoadState { Idle, Loading, Ready, Failed };
    struct Slot {
        const AdsNetwork* network = nullptr;
        LoadState state = LoadState::Idle;
        double readyAt = 0;     // real time at which the load resolves
        bool succeeds = false;  // drawn when the load started
        Random random;
    };
    struct ShownAd {
        AdKind kind = AdKind::Interstitial;
        int network = 0;
        std::string placement;
        Ref<GameObject> panel;
    };

    static double Now();
    std::map<int, Slot>& SlotsOf(AdKind kind);
    const std::vector<AdsNetwork>& NetworksOf(AdKind kind) const;
    Slot* FindSlot(AdKind kind, int network);
    void Trace(std::string operation, AdKind kind, int network, std::string_view placement);
    void Load(AdKind kind, int network, std::string_view placement);
    bool Ready(AdKind kind, int network);
    bool Show(AdKind kind, int network, std::string_view placement);
    void LoadEverything();
    GameObject* BannerRoot();

    AdsMediationConfig config_;
    std::map<int, Slot> interstitials_, rewarded_;
    std::map<int, Ref<GameObject>> banners_;
    Ref<GameObject> bannerRoot_;
    ShownAd shown_;
    bool showing_ = false;
    bool initialized_ = false;
    AutomaticLoading automatic_ = AutomaticLoading::All;
    uint64_t seed_ = 0;
};

}  // namespace mm
