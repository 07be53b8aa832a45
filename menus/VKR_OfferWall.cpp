/*
 * Offers coins for a rewarded video and pays them at most once per run. Start prepares the panel
 * and subscribes to the ad caller's completion event, ShowRewardedVideo asks for the video, and
 * the event leads to RewardedVideoCompleted, which credits, saves and withdraws the offer.
 * GameManager::SessionAd is the shared record that the offer was taken.
 */
#include "menus/VKR_OfferWall.h"

#include <string>

#include "ads/AdqCaller.h"
#include "framework/GameManager.h"
#include "framework/Saturating.h"
#include "framework/SaveData.h"
#include "framework/VKR_SaveLoad.h"
#include "menus/MenusConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace {

void HideIfSet(const mm::Ref<mm::GameObject>& object) {
    if (object.Alive()) object->SetActive(false);
}

}  // namespace

void VKR_OfferWall::Start() {
    const bool hasPanel = OfferWall.Alive();
    if (hasPanel) OfferWall->SetActive(false);
    const bool taken = GameManager::Instance().SessionAd;
    if (taken) HideIfSet(OfferButton);
    // The wait runs only when there is a panel and no video has been watched this run.
    if (hasPanel && !taken) StartCoroutine(OfferDelay());
    // The caption promises what a watched video pays; without a valid amount the authored text stays
    // (the configuration fault is logged by the reader).
    if (OfferCaption.Alive())
        if (const std::optional<int> coins = mm::menus::MenusConfig::OfferCoins())
            OfferCaption->text = "Watch a video for " + std::to_string(*coins) + " free coins";
    const mm::Ref<VKR_OfferWall> self = this;
    // The event is static and does not belong to this object, so the listener holds a Ref and
    // checks it on each call rather than using a bare this.
    completedListener_ = AdqCaller::OnRewardedVideoCompleted.Add([self] {
        if (VKR_OfferWall* wall = self.Get()) wall->RewardedVideoCompleted();
    });
}

void VKR_OfferWall::OnDestroy() {
    if (completedListener_) AdqCaller::OnRewardedVideoCompleted.Remove(completedListener_);
    // Back to 0, the mark for not listening, so a repeated call removes nothing.
    completedListener_ = 0;
}

mm::Routine VKR_OfferWall::OfferDelay() {
    // The flag only reports the wait through waiting(); no method here holds back the offer
    // because of it.
    waiting_ = true;
    co_await mm::WaitForSeconds(2);
    waiting_ = false;
}

void VKR_OfferWall::ShowRewardedVideo() {
    if (GameManager::Instance().SessionAd) return;
    // A watch button that asks for nothing would leave the offer impossible to take.
    if (AdqCaller* ads = AdqCaller::Instance.Get()) ads->ShowRewardedVideo();
}

void VKR_OfferWall::RewardedVideoCompleted() {
    GameManager& gm = GameManager::Instance();
    // One offer a run: a second completion (another screen's panel listening too) pays nothing more.
    if (!gm.SessionAd) {
        // Set before the amount is read, so the offer counts as taken even when the configuration
        // gives no valid amount and nothing is credited.
        gm.SessionAd = true;
        if (const std::optional<int> coins = mm::menus::MenusConfig::OfferCoins()) {
            SaveData& save = *SaveData::Instance;
            // A plain int addition would be undefined behaviour past the largest int.
            save.Coins = SaturatingAdd(save.Coins, *coins);
            VKR_SaveLoad::SaveProgress();
            mm::LogInfo("Free coins credited: " + std::to_string(*coins));
            if (CoinsText.Alive()) CoinsText->text = std::to_string(save.Coins);
        }
    }
    // Outside the check on purpose of the flag: a panel that hears a completion already paid for
    // still hides itself.
    HideIfSet(OfferWall);
    HideIfSet(OfferButton);
}

void VKR_OfferWall::Describe(mm::TypeInfo<VKR_OfferWall>& t) {
    t.Field("EnabeOfferWall", &VKR_OfferWall::EnabeOfferWall)
        .Field("OfferWall", &VKR_OfferWall::OfferWall)
        .Field("SequenceID", &VKR_OfferWall::SequenceID)
        .Field("OfferButton", &VKR_OfferWall::OfferButton)
        .Field("OfferCaption", &VKR_OfferWall::OfferCaption)
        .Field("CoinsText", &VKR_OfferWall::CoinsText)
        .Op("ShowRewardedVideo", &VKR_OfferWall::ShowRewardedVideo)
        .Op("RewardedVideoCompleted", &VKR_OfferWall::RewardedVideoCompleted);
}
