/*
 * Forwards the test panel's buttons to the shared AdqCaller, passing the sequence last picked in
 * the drop-down. Start subscribes to the finished rewarded video and OnDestroy takes the
 * subscription back, with its id held in between.
 */
#include "ads/Testing.h"

#include "ads/AdqCaller.h"
#include "ads/IconAd.h"
#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"

void Testing::Start() {
    // The callback holds a reference it can test, not a bare pointer, so a call after the panel is
    // gone finds nothing and does nothing.
    const mm::Ref<Testing> self(this);
    subscription_ = AdqCaller::OnRewardedVideoCompleted.Add([self] {
        if (Testing* t = self.Get())
            mm::Engine::Current().Guard(t, "RewardedVideoCompleted", [t] { t->RewardedVideoCompleted(); });
    });
}

void Testing::OnDestroy() {
    // A reloaded scene brings a new panel; the old one must not be called any more.
    if (subscription_) AdqCaller::OnRewardedVideoCompleted.Remove(subscription_);
    // Zero stands for "not subscribed", so a repeated call, or one without a Start before it,
    // removes nothing.
    subscription_ = 0;
}

void Testing::OnValueChangedOfDropDown() {
    // Stored first, because ShowAds and ShowBanner use this value later. Until the first change
    // the sequence is 0.
    sequenceIndex = dropdown->value();
    AdqCaller::Instance->LoadAds(sequenceIndex);
}

void Testing::ShowAds() {
    AdqCaller::Instance->ShowInterstitialAd(sequenceIndex);
}

void Testing::ShowBanner() {
    AdqCaller::Instance->ShowBanner(sequenceIndex);
}

void Testing::HideBanner() {
    AdqCaller::Instance->HideBanner();
}

void Testing::ShowRewardedVideo() {
    AdqCaller::Instance->ShowRewardedVideo();
}

void Testing::ShowIconAd() {
    // The icon uses its own SequenceIndex, not the sequence chosen in the drop-down.
    Icon->ShowIconAd();
}

void Testing::ReloadScene() {
    mm::SceneManager::LoadScene(mm::SceneManager::GetActiveScene().buildIndex);
}

// Runs through the subscription made in Start and is not registered as an operation in Describe.
void Testing::RewardedVideoCompleted() {
    HideBanner();
}

void Testing::Describe(mm::TypeInfo<Testing>& t) {
    t.Base<mm::Behaviour>()
        .Field("dropdown", &Testing::dropdown)
        .Field("Icon", &Testing::Icon)
        .Op("OnValueChangedOfDropDown", &Testing::OnValueChangedOfDropDown)
        .Op("ShowAds", &Testing::ShowAds)
        .Op("ShowBanner", &Testing::ShowBanner)
        .Op("HideBanner", &Testing::HideBanner)
        .Op("ShowRewardedVideo", &Testing::ShowRewardedVideo)
        .Op("ShowIconAd", &Testing::ShowIconAd)
        .Op("ReloadScene", &Testing::ReloadScene);
}
