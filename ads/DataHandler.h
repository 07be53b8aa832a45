#pragma once
// The ad configuration asset: per screen an ordered list of interstitial networks with a failover, a
// banner set-up and a promotion-icon set-up; one rewarded-video sequence for all; the in-house
// promotion's defaults and the remote-fetch settings. Callers pass a sequence index, never a network.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/packages/AdsMediation.h"
#include "platform/ui/Sprite.h"

namespace mm {
class GameObject;
}

namespace Adq {

/// Interstitial networks of one sequence.
struct SequenceInterstitial {
    std::vector<int> _networkList;  ///< interstitial network ids to try in order; 0 ends the walk with the promotion
    int failOver = 0;               ///< network tried after the list; 0 (none) leads to the promotion

    static void Describe(mm::TypeInfo<SequenceInterstitial>& t);
};

/// Banner set-up of one sequence.
struct SequenceBanner {
    bool _showBanner = false;                                  ///< whether this sequence shows a banner at all
    int _network = 0;                                          ///< banner network id
    mm::BannerPosition position = mm::BannerPosition::Bottom;  ///< where the banner sits

    static void Describe(mm::TypeInfo<SequenceBanner>& t);
};

/// The rewarded-video sequence shared by every caller.
struct SequenceRewarded {
    std::vector<int> _networkList;  ///< rewarded network ids to try in order (no end marker)
    int failOver = 0;               ///< network tried after the list

    static void Describe(mm::TypeInfo<SequenceRewarded>& t);
};

/// Promotion-icon set-up of one sequence.
struct IconAd {
    bool _enable = false;         ///< whether the promotion icon shows for this sequence
    mm::Vector2 _size{100, 100};  ///< width and height given to the icon's rectangle, canvas units

    static void Describe(mm::TypeInfo<IconAd>& t);
};

/// One ad sequence: what a screen's sequence index stands for.
struct Scenes {
    /// Label of a sequence; printed in log lines, selects nothing.
    enum class _Scenes {
        MainMenu = 0,
        LevelSelection = 1,
        PlayerSelection = 2,
        Gameplay = 3,
        Loading = 4,
        RewardedVideo = 5
    };

    _Scenes _scenes = _Scenes::MainMenu;  ///< label
    SequenceInterstitial _interstitial;   ///< interstitial networks
    SequenceBanner _banner;               ///< banner set-up
    IconAd _icon;                         ///< promotion-icon set-up

    static void Describe(mm::TypeInfo<Scenes>& t);
};

/// Run-time record of the promotion screen, held by the sequencer.
struct Crosspromotion {
    mm::Ref<mm::GameObject> CP;  ///< the promotion screen made from PrefabInterstitial
    bool isLoaded = false;       ///< the downloaded full-screen picture has arrived
};

/// The ad configuration asset (content: a JSON file of these fields, e.g. config/adsDataHandler.json).
class DataHandler {
public:
    /// Store platform reported to the promotion service (sent as its number).
    enum class Platforms { Google = 1, Apple = 2, Amazon = 3 };

    /// The first configuration asset made in the process; a later one never replaces a live first one.
    static std::weak_ptr<DataHandler> Instance;
    /// Address of the promotion service: a process-wide setting (config/ads.json), not part of the asset.
    static std::string dburl;

    bool showLog = false;                            ///< the sequencer writes its diagnostic lines to the log
    bool useServerConfig = false;                    ///< fetch the promotion from the service at start
    Platforms _platform = Platforms::Google;         ///< store platform sent to the service
    std::string GameName;                            ///< this game's name as the service knows it
    std::string PackageName;                         ///< this game's application id as the service knows it
    std::vector<Scenes> _scenes;                     ///< the ad sequences; an index counts from 0
    SequenceRewarded rewardedSequence;               ///< the one rewarded-video sequence
    std::shared_ptr<mm::Sprite> _icon;               ///< promotion icon picture (replaced by the downloaded one)
    std::shared_ptr<mm::Sprite> _interstitial;       ///< full-screen promotion picture (likewise)
    std::string _url;                                ///< link opened when the promotion is tapped (likewise)
    std::shared_ptr<mm::Prefab> PrefabInterstitial;  ///< template of the promotion screen

    /// A new asset with the design-time defaults; registered in Instance when no live asset is there.
    static std::shared_ptr<DataHandler> Create();
    /// Loads a configuration asset from content; throws ContentError naming the file and the field.
    static std::shared_ptr<DataHandler> LoadAsset(const std::string& path);

    /// Makes the promotion screen from PrefabInterstitial as a child of `Parent` (throws
    /// MissingReference when the template or the parent is missing).
    mm::GameObject* CreateInterstitial(mm::GameObject* Parent) const;

    /// Enumerator name of a platform ("Apple") and the number the service receives ("2").
    static std::string PlatformNumber(Platforms platform);

    static void Describe(mm::TypeInfo<DataHandler>& t);

private:
    DataHandler() = default;
};

/// Reads config/ads.json, when it exists, into the process-wide ads settings (dburl, time-outs, limits,
/// the store's address prefix); a bad file is logged and the defaults stay.
void LoadAdsSettings();

/// Process-wide settings of the ads layer's web work and links.
struct AdsSettings {
    float connectTimeoutSeconds = 5;        ///< giving up on reaching the service
    float requestTimeoutSeconds = 10;       ///< giving up on a whole request
    int maxReplyBytes = 64 * 1024;          ///< longest promotion-service reply accepted
    int maxPictureBytes = 4 * 1024 * 1024;  ///< largest downloaded picture accepted
    int maxPictureSide = 4096;              ///< widest or tallest picture accepted, pixels
    std::string storeAppDetailsPrefix = "https://store.example.com/store/apps/details?id=";  ///< store page + "?id="

    /// The settings in force.
    static AdsSettings& Current();
    static void Describe(mm::TypeInfo<AdsSettings>& t);
};

}  // namespace Adq
