#pragma once
// The ads mediation package's own UI: the full-screen test ad with its countdown and close button, and
// the banner strips. Built in code from the UI components, on canvases drawn above the game's.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/packages/AdsMediation.h"

namespace mm {

class Button;
class Text;

/// Sorting order of the package's canvases: above every canvas of the game.
inline constexpr int kAdsCanvasOrder = 30000;

/// Runs the countdown of a shown test ad, on real time (it goes on while the game is paused).
class AdsMediationAdPanel : public Behaviour {
public:
    AdKind kind = AdKind::Interstitial;  ///< interstitial or rewarded video
    float secondsLeft = 5;               ///< real seconds until the ad can be closed / the reward is earned
    Ref<Text> countdown;                 ///< shows what is left
    Ref<Button> closeButton;             ///< closes the ad

    /// True once the countdown has run out (a rewarded video then counts as watched).
    bool finished() const { return secondsLeft <= 0; }

    void Update() override;
    static void Describe(TypeInfo<AdsMediationAdPanel>& t);

private:
    void Refresh();
};

/// Builds the full-screen panel of a test ad: "Test ad — <network>", the kind, a countdown and a close
/// button wired to AdsMediation::CloseAd. It survives scene loads while it is up.
GameObject* BuildAdPanel(AdKind kind, const std::string& networkName, float adSeconds);

/// Builds a banner strip of the network under `root` (a canvas) at the position.
GameObject* BuildBannerStrip(GameObject* root, const std::string& networkName, BannerPosition position,
                             BannerSize size);

/// Builds the canvas banner strips sit on; it survives scene loads.
GameObject* BuildBannerCanvas();

/// Places an existing strip at a position.
void PlaceBannerStrip(GameObject* strip, BannerPosition position, BannerSize size);

}  // namespace mm
