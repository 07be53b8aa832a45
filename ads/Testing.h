#pragma once
// Testing: the developer scene's panel for trying the ad configuration by hand: a drop-down picks a
// sequence, buttons load, show and hide ads, show the rewarded video and the promotion icon.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace mm {
class Dropdown;
}
class IconAd;

/// The ads test scene's component; its operations are bound to the scene's buttons.
class Testing : public mm::Behaviour {
public:
    mm::Ref<mm::Dropdown> dropdown;  ///< lists the sequences; the selected position is the sequence index
    mm::Ref<IconAd> Icon;            ///< the scene's promotion icon

    /// Takes the drop-down's position as the sequence and loads its ads.
    void OnValueChangedOfDropDown();
    /// Shows the chosen sequence's interstitial.
    void ShowAds();
    /// Shows the chosen sequence's banner.
    void ShowBanner();
    /// Hides every banner.
    void HideBanner();
    /// Shows the rewarded video.
    void ShowRewardedVideo();
    /// Shows the promotion icon.
    void ShowIconAd();
    /// Loads the active scene again by its build index.
    void ReloadScene();
    /// The sequence the buttons act on.
    int chosenSequence() const { return sequenceIndex; }

    void Start() override;
    void OnDestroy() override;
    static void Describe(mm::TypeInfo<Testing>& t);

private:
    void RewardedVideoCompleted();
    int sequenceIndex = 0;
    int subscription_ = 0;
};
