/*
 * Passes interstitial requests to one replaceable handler; the banner and rewarded-video calls do
 * nothing.
 */
#include "framework/VKR_AdsManager.h"

std::function<void(int)>& VKR_AdsManager::Handler() {
    // Created on first use, so a handler can be installed even during static initialisation of
    // another source file.
    static std::function<void(int)> handler;
    return handler;
}

void VKR_AdsManager::ShowInterstitial(int sequenceID) {
    // Copy: the sequencer may replace its entry while it shows the ad.
    if (auto handler = Handler()) handler(sequenceID);
}

void VKR_AdsManager::HideBanner() {}

void VKR_AdsManager::ShowBanner(int) {}

void VKR_AdsManager::ShowRewardedVideo(int, std::string) {}

void VKR_AdsManager::SetInterstitialHandler(std::function<void(int)> handler) {
    Handler() = std::move(handler);
}

bool VKR_AdsManager::HasInterstitialHandler() {
    return static_cast<bool>(Handler());
}
