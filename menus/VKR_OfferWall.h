#pragma once
// The offer panel: offers a rewarded video for coins and remembers, for the rest of the run, that one has
// been watched (GameManager::SessionAd), after which the offer is no longer made: the button that opens
// the panel goes away until the next run. The coins it pays are a value of the menus' configuration
// (config/menus.json, "offerCoins"); the caption shows that same amount, and a watched video credits it
// and saves at once.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class GameObject;
class Text;
}  // namespace mm

/// Offer-panel controller.
class VKR_OfferWall : public mm::Behaviour {
public:
    bool EnabeOfferWall = false;        ///< design-time switch of the offer
    mm::Ref<mm::GameObject> OfferWall;  ///< the offer panel; may be absent
    int SequenceID = 0;                 ///< ad sequence of the offer
    mm::Ref<mm::GameObject>
        OfferButton;                 ///< the button that opens the panel; hidden once the offer is taken; may be absent
    mm::Ref<mm::Text> OfferCaption;  ///< the panel's caption, made to show the coins the offer pays; may be absent
    mm::Ref<mm::Text> CoinsText;     ///< the screen's balance, brought up to date after a credit; may be absent

    /// Hides the panel, and its button once a video was watched this run; while none was, waits 2 s of
    /// scaled time. Writes the amount into the caption. Listens for watched rewarded videos from then on.
    void Start() override;
    /// Stops listening for watched videos.
    void OnDestroy() override;
    /// The panel's watch button: asks the ad sequencer, when there is one, for a rewarded video; nothing
    /// once a video was watched this run (the offer is no longer made).
    void ShowRewardedVideo();
    /// The video was watched to the end: the first time in the run, the offer's coins are credited and
    /// saved; the offer is then withdrawn for the run (panel and its button hidden).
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
