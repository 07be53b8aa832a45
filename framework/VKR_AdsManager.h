#pragma once
// The one door through which game code asks for advertisements. Screens pass their own design-time
// sequence number; the ad sequencer, when the game has one, decides what to show.
#include <functional>
#include <string>

/// Static ad facade; every operation is static.
class VKR_AdsManager {
public:
    /// Shows the interstitial of that sequence through the ad sequencer; nothing when there is none.
    static void ShowInterstitial(int sequenceID);
    /// Banners are not used by the game.
    static void HideBanner();
    /// Banners are not used by the game.
    static void ShowBanner(int sequenceID);
    /// Rewarded videos go through the offer panel, not through here.
    static void ShowRewardedVideo(int sequenceID, std::string SceneName);

    /// Installs the ad sequencer's entry for interstitials (the sequencer calls this when it comes
    /// up); an empty function removes it again.
    static void SetInterstitialHandler(std::function<void(int sequenceID)> handler);
    /// True while an ad sequencer is installed.
    static bool HasInterstitialHandler();

private:
    static std::function<void(int)>& Handler();
};
