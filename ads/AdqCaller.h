#pragma once
// AdqCaller: the one ad sequencer. It lives on an object that survives scene loads, keeps the ads
// package loaded, answers interstitial, banner and rewarded-video requests by walking the sequences of
// the configuration asset, and falls back to the in-house promotion screen when a sequence has nothing
// to offer. It also fetches the promotion's pictures and link from the promotion service.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/DataHandler.h"
#include "ads/WebRequest.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
class Scene;
class Sprite;
}  // namespace mm

/// Callbacks without arguments, raised when a rewarded video was watched to its end.
class RewardedVideoCompleted {
public:
    /// Adds a callback; returns its id for Remove.
    int Add(std::function<void()> callback);
    /// Removes a callback by id.
    void Remove(int id);
    /// Number of callbacks.
    int Count() const { return static_cast<int>(callbacks_.size()); }
    /// Calls every callback (a copy, so callbacks may add or remove).
    void Raise();
    /// Removes every callback.
    void Clear() { callbacks_.clear(); }

private:
    std::vector<std::pair<int, std::function<void()>>> callbacks_;
    int next_ = 0;
};

/// The ad sequencer component.
class AdqCaller : public mm::Behaviour {
public:
    /// The live sequencer (the first one created; later copies destroy themselves).
    static mm::Ref<AdqCaller> Instance;
    /// Raised when a rewarded video has been watched to completion. Anyone may add or remove callbacks.
    static RewardedVideoCompleted OnRewardedVideoCompleted;
    /// Optional answer of the game to "is the game paused by itself (its pause menu is up)?". When it
    /// says yes, closing the promotion screen leaves the time scale alone.
    static std::function<bool()> GamePaused;

    std::shared_ptr<Adq::DataHandler> _handler;  ///< the configuration asset (design time)
    Adq::Crosspromotion CP;                      ///< the promotion screen, made on the first frame

    /// Asks every network of the sequence and of the rewarded sequence to load, with log lines.
    void LoadAds(int SequenceIndex);
    /// Shows the first ready interstitial of the sequence, or the promotion screen; returns at once.
    void ShowInterstitialAd(int SequenceIndex);
    /// Shows the sequence's banner if it has one (not while the promotion screen is up).
    void ShowBanner(int SequenceIndex);
    /// Hides the banners of every sequence that has one.
    void HideBanner();
    /// Shows the first ready rewarded video.
    void ShowRewardedVideo();
    /// Shows the promotion icon on `icon` when the sequence enables it and a picture is there; else hides it.
    void ShowIconAd(mm::GameObject* icon, int sequenceIndex);
    /// Hides the promotion icon object.
    void HideIconAd(mm::GameObject* icon);

    /// What VKR_AdsManager.ShowInterstitial reaches: the live sequencer's ShowInterstitialAd, or nothing.
    static void ShowInterstitialOnInstance(int sequenceID);

    /// True while the promotion screen is on show.
    bool isShowingCP() const { return showingCP; }
    /// The promotion request or picture downloads still in flight (0 when idle).
    int requestsInFlight() const { return inFlight_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(mm::TypeInfo<AdqCaller>& t);

private:
    void LoadAllAds();
    void ShowCP(int sequence);
    void CloseCP(int sequence);
    void LoadData();
    void ShowLog(const std::string& Log) const;
    void OnSceneLoaded(mm::Scene& scene);
    void OnsceneUnloaded(const std::string& scene);
    void InterstitialAdCompleted(int network, const std::string& placement);
    void RewardedAdCompleted(int network, const std::string& placement);
    mm::Routine GetGameInfo(std::string packageName, std::string GameName, Adq::DataHandler::Platforms platform,
                            std::function<void(const Adq::WebResult&)> completed);
    mm::Routine LoadSprite(std::string url, std::function<void(std::shared_ptr<mm::Sprite>)> completed);
    void OnGameInfo(const Adq::WebResult& reply);
    const Adq::Scenes* SequenceAt(int index, const char* operation) const;
    std::string Label(const Adq::Scenes& s) const;
    Adq::WebLimits Limits(bool picture) const;

    bool showingCP = false;
    bool pausedBeforeCP_ = false;  // the time scale was already 0 when the screen came up
    int sceneLoadedHook_ = 0, sceneUnloadedHook_ = 0;
    int interstitialHook_ = 0, rewardedHook_ = 0;
    int inFlight_ = 0;
};
