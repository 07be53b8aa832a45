/*
 * Simulates ad networks: content gives the networks, each interstitial or rewarded one gets a
 * slot, and a slot passes from idle through loading to ready or failed. The public calls first
 * raise a trace event, then go to the shared Load, Ready and Show, which do nothing useful until
 * Initialize has run. One full-screen ad can be up at a time; CloseAd ends it, starts the next
 * load in automatic mode and then raises the game's event. Banners skip the loading states and
 * live as strips under one shared root.
 */
#include "platform/packages/AdsMediation.h"

#include <set>

#include "platform/core/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/packages/AdsMediationPanels.h"

namespace mm {
namespace {

// Every network draws from its own stream, so one network's loads never shift another's outcomes.
uint64_t StreamSeed(uint64_t seed, AdKind kind, int network) {
    // Kinds lie 1000003 apart, so equal ids in different kinds get different salts: rewarded
    // network 2 gives 2 * 1000003 + 2 = 2000008, interstitial network 2 gives 1000005.
    const uint64_t salt = (static_cast<uint64_t>(kind) + 1) * 1000003u + static_cast<uint64_t>(network);
    return seed ^ (salt * 0x9E3779B97F4A7C15ull);
}

// Ids must be unique within a list because they key the slot map: with a duplicate, the later
// network would take over the earlier one's slot.
void CheckNetworks(const std::vector<AdsNetwork>& list, const ReadContext& at) {
    std::set<int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const AdsNetwork& n = list[i];
        const ReadContext here = at.Child(i);
        if (n.id < 1) here.Child("id").Fail("a network id is 1 or more (0 means none)");
        if (!seen.insert(n.id).second) here.Child("id").Fail("the id " + std::to_string(n.id) + " appears twice");
        if (n.name.empty()) here.Child("name").Fail("a network needs a name");
        if (n.loadSeconds < 0) here.Child("loadSeconds").Fail("a load time cannot be negative");
        if (n.failureRate < 0 || n.failureRate > 1)
            here.Child("failureRate").Fail("a failure rate lies between 0 and 1");
        if (n.adSeconds < 0) here.Child("adSeconds").Fail("a countdown cannot be negative");
    }
}

}  // namespace

void AdsNetwork::Describe(TypeInfo<AdsNetwork>& t) {
    t.Field("id", &AdsNetwork::id)
        .Field("name", &AdsNetwork::name)
        .Field("fill", &AdsNetwork::fill)
        .Field("loadSeconds", &AdsNetwork::loadSeconds)
        .Field("failureRate", &AdsNetwork::failureRate)
        .Field("adSeconds", &AdsNetwork::adSeconds);
}

void AdsMediationConfig::Describe(TypeInfo<AdsMediationConfig>& t) {
    t.Field("interstitialNetworks", &AdsMediationConfig::interstitialNetworks)
        .Field("rewardedNetworks", &AdsMediationConfig::rewardedNetworks)
        .Field("bannerNetworks", &AdsMediationConfig::bannerNetworks);
}

AdsMediationConfig AdsMediationConfig::Load(const std::string& contentPath) {
    const Json doc = LoadContentJson(contentPath);
    ReadContext ctx;
    ctx.file = contentPath;
    AdsMediationConfig config;
    FieldCodec<AdsMediationConfig>::Read(config, doc, ctx);
    // Each list is checked by itself, so an interstitial and a rewarded network may share an id.
    CheckNetworks(config.interstitialNetworks, ctx.Child("interstitialNetworks"));
    CheckNetworks(config.rewardedNetworks, ctx.Child("rewardedNetworks"));
    CheckNetworks(config.bannerNetworks, ctx.Child("bannerNetworks"));
    return config;
}

AdsMediation& AdsMediation::Get() {
    static AdsMediation package;
    return package;
}

double AdsMediation::Now() {
    // Unscaled time lets loads go on while the game is paused or slowed. Without an engine the
    // clock reads 0, so a load with a positive duration stays pending.
    return Engine::HasCurrent() ? Engine::Current().clock().unscaledTime : 0.0;
}

void AdsMediation::Initialize() {
    if (initialized_) return;
    AdsMediationConfig config;
    if (!ContentFileExists(kConfigFile)) {
        LogWarning(std::string("AdsMediation: ") + kConfigFile + " is missing; no ad network is configured");
    } else {
        try {
            // When Load throws, the assignment does not happen and config stays empty; the run
            // time still starts, with no networks.
            config = AdsMediationConfig::Load(kConfigFile);
        } catch (const ContentError& e) {
            LogError(std::string("AdsMediation: ") + e.what() + "; no ad network is configured");
        }
    }
    // Drawn in its own statement so that the order of the two draws is fixed; the same generator
    // state then gives the same seed.
    const uint64_t high = GlobalRandom().NextU32();
    Initialize(std::move(config), (high << 32) | GlobalRandom().NextU32());
}

void AdsMediation::Initialize(AdsMediationConfig config, uint64_t seed) {
    if (initialized_) return;
    // The config must be in its final place before the loop below, because slots keep pointers
    // into its vectors. Changing those vectors later would leave the pointers dangling.
    config_ = std::move(config);
    seed_ = seed;
    interstitials_.clear();
    rewarded_.clear();
    // Banners get no slot, as they are shown without being loaded.
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
        for (const AdsNetwork& n : NetworksOf(kind)) {
            Slot& slot = SlotsOf(kind)[n.id];
            slot.network = &n;
            slot.random.Seed(StreamSeed(seed_, kind, n.id));
        }
    // Set before LoadEverything, since Load ignores requests until this is true.
    initialized_ = true;
    if (automatic_ == AutomaticLoading::All) LoadEverything();
}

// The panels are destroyed first, while their references are still held. The assignment then
// clears everything else, including event listeners, and puts automatic loading back to All, so a
// game that chose None must choose it again.
void AdsMediation::Reset() {
    if (Engine::HasCurrent()) {
        if (GameObject* panel = shown_.panel.Get()) Engine::Current().DestroyImmediate(panel);
        if (GameObject* root = bannerRoot_.Get()) Engine::Current().DestroyImmediate(root);
    }
    *this = AdsMediation();
}

void AdsMediation::SetAutomaticLoading(AutomaticLoading mode) {
    automatic_ = mode;
    // Load skips networks that are loading or ready, so repeating this call starts just the idle
    // and failed ones.
    if (mode == AutomaticLoading::All && initialized_) LoadEverything();
}

std::map<int, AdsMediation::Slot>& AdsMediation::SlotsOf(AdKind kind) {
    // Callers pass just the two full-screen kinds; a banner kind would land in the interstitial
    // slots.
    return kind == AdKind::Rewarded ? rewarded_ : interstitials_;
}

const std::vector<AdsNetwork>& AdsMediation::NetworksOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return config_.interstitialNetworks;
        case AdKind::Rewarded:
            return config_.rewardedNetworks;
        case AdKind::Banner:
            break;
    }
    return config_.bannerNetworks;
}

AdsMediation::Slot* AdsMediation::FindSlot(AdKind kind, int network) {
    auto& slots = SlotsOf(kind);
    auto it = slots.find(network);
    return it == slots.end() ? nullptr : &it->second;
}

std::string AdsMediation::NetworkName(AdKind kind, int network) const {
    if (network == 0) return "None";
    for (const AdsNetwork& n : NetworksOf(kind))
        if (n.id == network) return n.name;
    return std::to_string(network);
}

// Raised before the call acts, so requests that are then refused or name an unknown id are
// reported too. Automatic loads go straight to Load and are not traced.
void AdsMediation::Trace(std::string operation, AdKind kind, int network, std::string_view placement) {
    calls.Raise(AdsCall{std::move(operation), kind, network, std::string(placement)});
}

void AdsMediation::Load(AdKind kind, int network, std::string_view placement) {
    Slot* slot = initialized_ ? FindSlot(kind, network) : nullptr;
    if (!slot || slot->state == LoadState::Loading || slot->state == LoadState::Ready) return;
    slot->state = LoadState::Loading;
    slot->readyAt = Now() + slot->network->loadSeconds;
    // The outcome is settled now and revealed when the time is up. The draw is taken even when
    // fill is false, so the stream advances by one for each load started. With a failure rate of
    // 0.25, a draw of 0.1 fails and 0.6 succeeds.
    const float draw = slot->random.Value();
    slot->succeeds = slot->network->fill && draw >= slot->network->failureRate;
    (void)placement;
}

// No timer resolves a load: the state moves on when someone asks after readyAt. A failed slot
// stays failed until Load is called again.
bool AdsMediation::Ready(AdKind kind, int network) {
    Slot* slot = initialized_ ? FindSlot(kind, network) : nullptr;
    if (!slot) return false;
    if (slot->state == LoadState::Loading && Now() >= slot->readyAt)
        slot->state = slot->succeeds ? LoadState::Ready : LoadState::Failed;
    return slot->state == LoadState::Ready;
}

bool AdsMediation::Show(AdKind kind, int network, std::string_view placement) {
    if (!Ready(kind, network)) return false;
    // Tested before the slot is emptied, so a refused ad stays ready for a later try.
    if (IsShowingAd()) {
        LogWarning("AdsMediation: an ad is already on show; " + NetworkName(kind, network) + " waits");
        return false;
    }
    // Ready returned true, so the slot is known to exist.
    Slot& slot = *FindSlot(kind, network);
    slot.state = LoadState::Idle;  // an ad is shown once
    shown_ =
        ShownAd{kind, network, std::string(placement), BuildAdPanel(kind, slot.network->name, slot.network->adSeconds)};
    showing_ = true;
    return true;
}

void AdsMediation::LoadEverything() {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
        for (const AdsNetwork& n : NetworksOf(kind)) Load(kind, n.id, kDefaultPlacement);
}

void AdsMediation::LoadInterstitial(int network, std::string_view placement) {
    Trace("LoadInterstitial", AdKind::Interstitial, network, placement);
    Load(AdKind::Interstitial, network, placement);
}

bool AdsMediation::IsInterstitialReady(int network, std::string_view placement) {
    Trace("IsInterstitialReady", AdKind::Interstitial, network, placement);
    return Ready(AdKind::Interstitial, network);
}

bool AdsMediation::ShowInterstitial(int network, std::string_view placement) {
    Trace("ShowInterstitial", AdKind::Interstitial, network, placement);
    return Show(AdKind::Interstitial, network, placement);
}

void AdsMediation::LoadRewardedVideo(int network, std::string_view placement) {
    Trace("LoadRewardedVideo", AdKind::Rewarded, network, placement);
    Load(AdKind::Rewarded, network, placement);
}

bool AdsMediation::IsRewardedVideoReady(int network, std::string_view placement) {
    Trace("IsRewardedVideoReady", AdKind::Rewarded, network, placement);
    return Ready(AdKind::Rewarded, network);
}

bool AdsMediation::ShowRewardedVideo(int network, std::string_view placement) {
    Trace("ShowRewardedVideo", AdKind::Rewarded, network, placement);
    return Show(AdKind::Rewarded, network, placement);
}

GameObject* AdsMediation::BannerRoot() {
    if (GameObject* root = bannerRoot_.Get()) return root;
    banners_.clear();  // strips of a root that is gone (a new engine) are gone with it
    GameObject* root = BuildBannerCanvas();
    bannerRoot_ = root;
    return root;
}

// The size and position also apply to a strip that is already up, which is moved instead of built
// again.
void AdsMediation::ShowBanner(int network, std::string_view placement, BannerPosition position, BannerSize size) {
    Trace("ShowBanner", AdKind::Banner, network, placement);
    if (!initialized_ || network == 0) return;
    bool known = false;
    for (const AdsNetwork& n : config_.bannerNetworks) known = known || n.id == network;
    if (!known) return;
    // Must come before the lookup below, because fetching the root may clear banners_.
    GameObject* root = BannerRoot();
    if (GameObject* strip = banners_[network].Get()) {
        PlaceBannerStrip(strip, position, size);
        return;
    }
    banners_[network] = BuildBannerStrip(root, NetworkName(AdKind::Banner, network), position, size);
}

void AdsMediation::HideBanner(int network, std::string_view placement) {
    Trace("HideBanner", AdKind::Banner, network, placement);
    auto it = banners_.find(network);
    if (it == banners_.end()) return;
    if (GameObject* strip = it->second.Get()) {
        // Deactivated first so the strip is out of sight whenever the destruction takes effect.
        strip->SetActive(false);
        Engine::Current().Destroy(strip);
    }
    banners_.erase(it);
}

bool AdsMediation::IsBannerShown(int network) const {
    return bannerObject(network) != nullptr;
}

GameObject* AdsMediation::bannerObject(int network) const {
    auto it = banners_.find(network);
    if (it == banners_.end()) return nullptr;
    GameObject* strip = it->second.Get();
    return strip && strip->activeSelf() ? strip : nullptr;
}

bool AdsMediation::IsShowingAd() const {
    // The panel may be destroyed without CloseAd, for example with its engine. The liveness test
    // keeps a leftover flag from blocking the next ad.
    return showing_ && shown_.panel.Alive();
}

GameObject* AdsMediation::adPanel() const {
    return IsShowingAd() ? shown_.panel.Get() : nullptr;
}

void AdsMediation::CloseAd() {
    if (!showing_) return;
    // A copy, because shown_ is cleared before the reload and the events that still need its
    // values.
    const ShownAd ad = shown_;
    bool watched = false;
    if (GameObject* panel = ad.panel.Get()) {
        // Read before the panel is destroyed. If the panel is already gone, watched stays false
        // and no reward is given.
        if (auto* p = panel->GetComponent<AdsMediationAdPanel>()) watched = p->finished();
        panel->SetActive(false);
        Engine::Current().Destroy(panel);
    }
    // Cleared before the events are raised, so a listener can show another ad at once and its
    // state is not overwritten here.
    shown_ = ShownAd{};
    showing_ = false;
    if (automatic_ == AutomaticLoading::All) Load(ad.kind, ad.network, ad.placement);
    if (ad.kind == AdKind::Interstitial)
        interstitialClosed.Raise(ad.network, ad.placement);
    else if (watched)
        rewardedCompleted.Raise(ad.network, ad.placement);
}

}  // namespace mm
