#pragma once
// The offer panel: offers a rewarded video and remembers, for the rest of the run, that one has been
// watched (GameManager::SessionAd), after which the offer is no longer made.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
}

/// Offer-panel controller.
class VKR_OfferWall : public mm::Behaviour {
public:
    bool EnabeOfferWall = false;        ///< design-time switch of the offer
    mm::Ref<mm::GameObject> OfferWall;  ///< the offer panel; may be absent
    int SequenceID = 0;                 ///< ad sequence of the offer

    /// Hides the panel; while no video was watched this run, waits 2 s of scaled time. Listens for
    /// watched rewarded videos from then on.
    void Start() override;
    /// Stops listening for watched videos.
    void OnDestroy() override;
    /// The panel's watch button: asks the ad sequencer, when there is one, for a rewarded video.
    void ShowRewardedVideo();
    /// The video was watched to the end: remembered for the run, panel hidden.
    void RewardedVideoCompleted();

    /// The 2 s of scaled time after the start while no video was watched.
    mm::Routine OfferDelay();
    /// True while that wait runs.
    bool waiting() const { return waiting_; }

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_OfferWall>& t);

private:
    bool waiting_ = false;
    int completedListener_ = 0;  // id in AdqCaller::OnRewardedVideoCompleted; 0 when not listening
};
