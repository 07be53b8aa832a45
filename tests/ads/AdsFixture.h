#pragma once
// A fresh engine per test on the game's real content folder, the ads package started with networks made
// in code, and a sequencer whose configuration each test fills in. Calls into the package are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdqCaller.h"
#include "ads/DataHandler.h"
#include "ads/Register.h"
#include "ads/VKR_CrossPromotion.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/AdsMediation.h"
#include "platform/packages/Register.h"
#include "platform/services/WebOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Register.h"

namespace adstest {

/// Network ids of the test networks: ready ones load at once, NotReady never fills.
enum : int { kNone = 0, kA = 1, kB = 2, kX = 3, kC = 4 };

inline mm::AdsNetwork Network(int id, std::string name, bool fill, float adSeconds = 2) {
    mm::AdsNetwork n;
    n.id = id;
    n.name = std::move(name);
    n.fill = fill;
    n.loadSeconds = 0;
    n.adSeconds = adSeconds;
    return n;
}

/// The promotion screen's content: the picture, with the open button (its first child) and the close
/// button (its second) on it.
inline mm::Transform* PromotionContent(mm::GameObject* screen) {
    return screen->transform()->GetChild(0)->GetChild(0);
}
/// The promotion screen's open button, which takes the player to the promoted game.
inline mm::Button* PromotionOpenButton(mm::GameObject* screen) {
    return PromotionContent(screen)->GetChild(0)->gameObject()->GetComponent<mm::Button>();
}
/// The promotion screen's close button.
inline mm::Button* PromotionCloseButton(mm::GameObject* screen) {
    return PromotionContent(screen)->GetChild(1)->gameObject()->GetComponent<mm::Button>();
}

/// The folder of the game's content, beside the tests.
inline std::string GameContent() {
    return std::string(MM_TEST_FIXTURES) + "/../../content";
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mm::SetLogToStderr(false);
        engine_ = std::make_unique<mm::Engine>();
        mm::SetContentRoot(GameContent());
        mm::ui::RegisterTypes(mm::Types());
        mm::packages::RegisterTypes(mm::Types());
        Adq::RegisterTypes(mm::Types());
        mm::AdsMediation::Get().Reset();
        AdqCaller::OnRewardedVideoCompleted.Clear();
        AdqCaller::GamePaused = nullptr;
        Adq::DataHandler::Instance.reset();
        VKR_CrossPromotion::Initialized = false;
        VKR_CrossPromotion::PromoGames.clear();
        mm::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        traceId_ = mm::AdsMediation::Get().calls.Add(
            [this](const mm::AdsCall& c) { trace.push_back(c.operation + " " + std::to_string(c.network)); });
    }
    void TearDown() override {
        mm::AdsMediation::Get().calls.Remove(traceId_);
        engine_.reset();
        mm::AdsMediation::Get().Reset();
        AdqCaller::OnRewardedVideoCompleted.Clear();
        AdqCaller::GamePaused = nullptr;
        mm::SetUrlLauncher(nullptr);
        mm::ClearContentCache();
    }

    /// Starts the package: interstitials A (ready), B (ready), X (never fills), C (ready); rewarded A, B
    /// (ready) and X (never); banners A and B. Nothing loads by itself.
    void StartPackage() {
        mm::AdsMediationConfig config;
        config.interstitialNetworks = {Network(kA, "NetA", true), Network(kB, "NetB", true), Network(kX, "NetX", false),
                                       Network(kC, "NetC", true)};
        config.rewardedNetworks = {Network(kA, "RewA", true), Network(kB, "RewB", true), Network(kX, "RewX", false)};
        config.bannerNetworks = {Network(kA, "BanA", true), Network(kB, "BanB", true)};
        mm::AdsMediation::Get().SetAutomaticLoading(mm::AutomaticLoading::None);
        mm::AdsMediation::Get().Initialize(config, 7);
    }

    /// Forgets the package's state (and its listeners) and starts it again, still traced.
    void RestartPackage() {
        mm::AdsMediation::Get().Reset();
        traceId_ = mm::AdsMediation::Get().calls.Add(
            [this](const mm::AdsCall& c) { trace.push_back(c.operation + " " + std::to_string(c.network)); });
        StartPackage();
    }

    /// A configuration with the promotion screen template and design-time pictures and link.
    static std::shared_ptr<Adq::DataHandler> MakeHandler() {
        auto h = Adq::DataHandler::Create();
        h->showLog = true;
        h->PrefabInterstitial = mm::Prefab::LoadAsset("prefabs/ads/PromotionScreen.json");
        h->_icon = mm::Sprite::MakeSolid("icon", mm::Color::white(), {64, 64});
        h->_interstitial = mm::Sprite::MakeSolid("promo", mm::Color::white(), {1280, 720});
        h->_url = "https://store.example.com/store/apps/details?id=com.example.promoted";
        return h;
    }

    static Adq::Scenes Sequence(Adq::Scenes::_Scenes label, std::vector<int> list, int failOver, bool banner = false,
                                int bannerNetwork = 0) {
        Adq::Scenes s;
        s._scenes = label;
        s._interstitial._networkList = std::move(list);
        s._interstitial.failOver = failOver;
        s._banner._showBanner = banner;
        s._banner._network = bannerNetwork;
        return s;
    }

    /// A sequencer on a root object with this configuration; its first frame has run.
    AdqCaller* MakeCaller(std::shared_ptr<Adq::DataHandler> handler) {
        engine().BeginBatch();
        mm::GameObject* go = engine().CreateObject("AdqCaller");
        auto* caller = go->AddComponent<AdqCaller>();
        caller->_handler = std::move(handler);
        engine().EndBatch();
        engine().RunFrames(1);
        return caller;
    }

    /// Loads every interstitial and rewarded network of the package now (they are ready at once).
    void LoadEverything() {
        auto& ads = mm::AdsMediation::Get();
        for (int id : {kA, kB, kX, kC}) ads.LoadInterstitial(id);
        for (int id : {kA, kB, kX}) ads.LoadRewardedVideo(id);
        trace.clear();
    }

    /// Recorded calls of one operation, e.g. Calls("IsInterstitialReady").
    std::vector<std::string> Calls(const std::string& operation) const {
        std::vector<std::string> out;
        for (const std::string& t : trace)
            if (t.rfind(operation + " ", 0) == 0) out.push_back(t);
        return out;
    }

    mm::Engine& engine() { return *engine_; }

    std::vector<std::string> trace;   ///< "Operation network" per call into the package
    std::vector<std::string> opened;  ///< addresses handed to the system's opener

private:
    std::unique_ptr<mm::Engine> engine_;
    int traceId_ = 0;
};

}  // namespace adstest
