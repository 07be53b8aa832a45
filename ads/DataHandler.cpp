/*
 * Reads the ad configuration asset and the process-wide web settings from JSON content. Both
 * loaders work on a temporary copy, check its ranges and store it only when every check has
 * passed, so a bad file changes nothing. They differ in how they report: LoadAsset lets the error
 * reach its caller, while LoadAdsSettings logs a content error and returns. The Describe functions
 * give reflection the field names of each record.
 */
#include "ads/DataHandler.h"

#include "platform/core/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Adq {

std::weak_ptr<DataHandler> DataHandler::Instance;
std::string DataHandler::dburl = "http://127.0.0.1:8080/crosspromotion/giveappsinfo.php";

void SequenceInterstitial::Describe(mm::TypeInfo<SequenceInterstitial>& t) {
    t.Field("_networkList", &SequenceInterstitial::_networkList).Field("failOver", &SequenceInterstitial::failOver);
}

void SequenceBanner::Describe(mm::TypeInfo<SequenceBanner>& t) {
    t.Field("_showBanner", &SequenceBanner::_showBanner)
        .Field("_network", &SequenceBanner::_network)
        .Field("position", &SequenceBanner::position);
}

void SequenceRewarded::Describe(mm::TypeInfo<SequenceRewarded>& t) {
    t.Field("_networkList", &SequenceRewarded::_networkList).Field("failOver", &SequenceRewarded::failOver);
}

void IconAd::Describe(mm::TypeInfo<IconAd>& t) {
    t.Field("_enable", &IconAd::_enable).Field("_size", &IconAd::_size);
}

void Scenes::Describe(mm::TypeInfo<Scenes>& t) {
    t.Field("_scenes", &Scenes::_scenes)
        .Field("_interstitial", &Scenes::_interstitial)
        .Field("_banner", &Scenes::_banner)
        .Field("_icon", &Scenes::_icon);
}

void DataHandler::Describe(mm::TypeInfo<DataHandler>& t) {
    t.Field("showLog", &DataHandler::showLog)
        .Field("useServerConfig", &DataHandler::useServerConfig)
        .Field("_platform", &DataHandler::_platform)
        .Field("GameName", &DataHandler::GameName)
        .Field("PackageName", &DataHandler::PackageName)
        .Field("_scenes", &DataHandler::_scenes)
        .Field("rewardedSequence", &DataHandler::rewardedSequence)
        .Field("_icon", &DataHandler::_icon)
        .Field("_interstitial", &DataHandler::_interstitial)
        .Field("_url", &DataHandler::_url)
        .Field("PrefabInterstitial", &DataHandler::PrefabInterstitial);
}

std::shared_ptr<DataHandler> DataHandler::Create() {
    // The constructor is private, so std::make_shared could not reach it; a member may call new
    // directly.
    std::shared_ptr<DataHandler> asset(new DataHandler());
    // Instance is weak and does not keep the asset alive. Once the last owner lets go it expires,
    // and the next asset created takes its place.
    if (Instance.expired()) Instance = asset;
    return asset;
}

std::shared_ptr<DataHandler> DataHandler::LoadAsset(const std::string& path) {
    const mm::Json doc = mm::LoadContentJson(path);
    mm::ReadContext ctx;
    ctx.file = path;
    if (!doc.is_object()) ctx.Fail("an ad configuration is a JSON object of its fields");
    // Read into a scratch record first, so a bad file never registers a half-read asset as Instance.
    std::shared_ptr<DataHandler> scratch(new DataHandler());
    mm::FieldCodec<DataHandler>::Read(*scratch, doc, ctx);
    const mm::ReadContext scenes = ctx.Child("_scenes");
    for (size_t i = 0; i < scratch->_scenes.size(); ++i) {
        const int label = static_cast<int>(scratch->_scenes[i]._scenes);
        // The label is read from content, so its number may match no enumerator. The bounds repeat
        // the range of _Scenes, 0 to 5, and must grow with it.
        if (label < 0 || label > 5)
            scenes.Child(i).Child("_scenes").Fail("unknown sequence label " + std::to_string(label));
    }
    const int platform = static_cast<int>(scratch->_platform);
    // Platforms starts at 1, so 0 is refused as well as 4. A new platform needs this upper bound
    // raised.
    if (platform < 1 || platform > 3)
        ctx.Child("_platform").Fail("the platform is Google (1), Apple (2) or Amazon (3)");
    // Registration waits until here, after the last check. The copy then fills the object that
    // Instance may already point to, and the pictures and the prefab are shared with the scratch
    // record, not duplicated.
    std::shared_ptr<DataHandler> asset = Create();
    *asset = *scratch;
    return asset;
}

mm::GameObject* DataHandler::CreateInterstitial(mm::GameObject* Parent) const {
    if (!PrefabInterstitial) throw mm::MissingReference("Adq.DataHandler: PrefabInterstitial is not set");
    if (!Parent) throw mm::MissingReference("Adq.DataHandler: CreateInterstitial needs a parent");
    mm::Transform* parent = Parent->transform();
    return mm::Instantiate(*PrefabInterstitial, parent->position(), parent->rotation(), parent);
}

// Gives only the digits of the enumerator's value, so Amazon becomes "3". The explicit enumerator
// values are therefore part of what the service receives.
std::string DataHandler::PlatformNumber(Platforms platform) {
    return std::to_string(static_cast<int>(platform));
}

// Built with its defaults on the first call. The reference is to the one shared record, so
// assigning through it changes the settings for all later readers.
AdsSettings& AdsSettings::Current() {
    static AdsSettings settings;
    return settings;
}

void AdsSettings::Describe(mm::TypeInfo<AdsSettings>& t) {
    t.Field("connectTimeoutSeconds", &AdsSettings::connectTimeoutSeconds)
        .Field("requestTimeoutSeconds", &AdsSettings::requestTimeoutSeconds)
        .Field("maxReplyBytes", &AdsSettings::maxReplyBytes)
        .Field("maxPictureBytes", &AdsSettings::maxPictureBytes)
        .Field("maxPictureSide", &AdsSettings::maxPictureSide)
        .Field("storeAppDetailsPrefix", &AdsSettings::storeAppDetailsPrefix);
}

void LoadAdsSettings() {
    static const char* const kFile = "config/ads.json";
    // The file is optional; without it the built-in values stay and nothing is logged.
    if (!mm::ContentFileExists(kFile)) return;
    try {
        mm::Json doc = mm::LoadContentJson(kFile);
        mm::ReadContext ctx;
        ctx.file = kFile;
        if (!doc.is_object()) ctx.Fail("the ads settings are a JSON object");
        std::string url = DataHandler::dburl;
        if (auto it = doc.find("dburl"); it != doc.end()) {
            mm::FieldCodec<std::string>::Read(url, *it, ctx.Child("dburl"));
            // The address lives in DataHandler, not in AdsSettings, so it is taken out before the
            // codec reads the rest as settings fields.
            doc.erase("dburl");
        }
        // Starts from a copy of the settings in force. If the file has a new dburl but a
        // requestTimeoutSeconds of 0, the check below fails and neither value is stored.
        AdsSettings settings = AdsSettings::Current();
        mm::FieldCodec<AdsSettings>::Read(settings, doc, ctx);
        if (settings.connectTimeoutSeconds <= 0) ctx.Child("connectTimeoutSeconds").Fail("a time-out is above 0");
        if (settings.requestTimeoutSeconds <= 0) ctx.Child("requestTimeoutSeconds").Fail("a time-out is above 0");
        if (settings.maxReplyBytes <= 0) ctx.Child("maxReplyBytes").Fail("a size limit is above 0");
        if (settings.maxPictureBytes <= 0) ctx.Child("maxPictureBytes").Fail("a size limit is above 0");
        if (settings.maxPictureSide <= 0) ctx.Child("maxPictureSide").Fail("a size limit is above 0");
        // Both results are stored together, after everything that can reject the file.
        AdsSettings::Current() = settings;
        DataHandler::dburl = url;
    } catch (const mm::ContentError& e) {
        // Only content errors end here; an exception of another type passes on to the caller.
        mm::LogError(std::string("Ads settings: ") + e.what() + "; the defaults stay");
    }
}

}  // namespace Adq
