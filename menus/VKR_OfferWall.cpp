#include "menus/VKR_OfferWall.h"

#include "ads/AdqCaller.h"
#include "framework/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

void VKR_OfferWall::Start() {
    const bool hasPanel = OfferWall.Alive();
    if (hasPanel) OfferWall->SetActive(false);
    if (hasPanel && !GameManager::Instance().SessionAd) StartCoroutine(OfferDelay());
    const mm::Ref<VKR_OfferWall> self = this;
    completedListener_ = AdqCaller::OnRewardedVideoCompleted.Add([self] {
        if (VKR_OfferWall* wall = self.Get()) wall->RewardedVideoCompleted();
    });
}

void VKR_OfferWall::OnDestroy() {
    if (completedListener_) AdqCaller::OnRewardedVideoCompleted.Remove(completedListener_);
    completedListener_ = 0;
}

mm::Routine VKR_OfferWall::OfferDelay() {
    waiting_ = true;
    co_await mm::WaitForSeconds(2);
    waiting_ = false;
}

void VKR_OfferWall::ShowRewardedVideo() {
    // A watch button that asks for nothing would leave the offer impossible to take.
    if (AdqCaller* ads = AdqCaller::Instance.Get()) ads->ShowRewardedVideo();
}

void VKR_OfferWall::RewardedVideoCompleted() {
    GameManager::Instance().SessionAd = true;
    if (OfferWall.Alive()) OfferWall->SetActive(false);
}

void VKR_OfferWall::Describe(mm::TypeInfo<VKR_OfferWall>& t) {
    t.Field("EnabeOfferWall", &VKR_OfferWall::EnabeOfferWall)
        .Field("OfferWall", &VKR_OfferWall::OfferWall)
        .Field("SequenceID", &VKR_OfferWall::SequenceID)
        .Op("ShowRewardedVideo", &VKR_OfferWall::ShowRewardedVideo)
        .Op("RewardedVideoCompleted", &VKR_OfferWall::RewardedVideoCompleted);
}
