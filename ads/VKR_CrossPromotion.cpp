/*
 * Loads one developer's game list into storage shared by all strips, then shows the games in turn
 * on a timer. Start loads the list if no strip has done so yet and schedules RepeatPromo, which
 * fills the banner or frame, remembers the store link and moves the index on. OpenPromoGame uses
 * that remembered link, so a tap opens the game on display and not the next one.
 */
#include "ads/VKR_CrossPromotion.h"

#include "ads/DataHandler.h"
#include "platform/core/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/WebOpener.h"
#include "platform/services/Xml.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Static, as is the list: both outlive a scene change, so a strip in a later scene finds the games
// already loaded.
bool VKR_CrossPromotion::Initialized = false;
std::vector<Games> VKR_CrossPromotion::PromoGames;

namespace {

// "CrossPromotion/Icons/<developer>/<bundleid>" as a PNG or a solid-sprite JSON; none when missing.
std::shared_ptr<mm::Sprite> LoadIcon(const std::string& developer, const std::string& bundleId) {
    const std::string base = "resources/CrossPromotion/Icons/" + developer + "/" + bundleId;
    // The PNG wins when both files exist. A file that exists but fails to load ends the search
    // with no icon; the other extension is not tried.
    for (const char* extension : {".png", ".json"}) {
        const std::string path = base + extension;
        if (!mm::ContentFileExists(path)) continue;
        try {
            return mm::Sprite::LoadAsset(path);
        } catch (const mm::ContentError& e) {
            mm::LogWarning(std::string("VKR_CrossPromotion: ") + e.what());
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void VKR_CrossPromotion::Start() {
    // The first strip to start decides whose developer list is loaded; later strips reuse it. This
    // happens even when the strip is switched off.
    if (!Initialized) GetGames();
    if (EnabePromotion) {
        // The first game appears after one second, the following ones every RepeatRate seconds.
        InvokeRepeating("RepeatPromo", 1, RepeatRate);
        PromotionPanel->SetActive(true);
        // Neither presentation shows before its first game: an empty banner is a blank box.
        FramePanel->SetActive(false);
        BannerPanel->SetActive(false);
    } else {
        PromotionPanel->SetActive(false);
    }
}

// Appends to PromoGames without clearing it and leaves the check of Initialized to Start, so it
// expects an empty list.
void VKR_CrossPromotion::GetGames() {
    // The list is loaded once per run, whatever becomes of it: a missing or bad list stays empty.
    Initialized = true;
    const std::string developer = mm::EnumToString(Developr);
    const std::string resource = "CrossPromotion/Developers/" + developer;
    std::optional<std::string> text = mm::LoadTextResource(resource);
    if (!text) {
        mm::LogWarning("VKR_CrossPromotion: no game list at resources/" + resource);
        return;
    }
    DeveloperFile = *text;
    std::string why;
    std::optional<mm::XmlDocument> doc = mm::ParseXml(DeveloperFile, &why);
    if (!doc) {
        mm::LogWarning("VKR_CrossPromotion: the game list resources/" + resource + " is not XML: " + why);
        return;
    }
    int position = 0;
    for (const mm::XmlNode& game : doc->root().children()) {
        // Counted before the checks, so the number in a warning is the entry's place in the file,
        // starting at 1, with left-out games included.
        ++position;
        const mm::XmlNode name = game.child("name"), bundle = game.child("bundleid"), app = game.child("appid");
        if (!name || !bundle || !app) {
            mm::LogWarning("VKR_CrossPromotion: game " + std::to_string(position) + " of resources/" + resource +
                           " lacks name, bundleid or appid; it is left out");
            continue;
        }
        // Icons are loaded here for the whole list at once, so RepeatPromo needs no file access. A
        // missing icon keeps the game in the list with a null sprite.
        PromoGames.emplace_back(name.text(), LoadIcon(developer, bundle.text()), bundle.text(), app.text());
    }
}

void VKR_CrossPromotion::RepeatPromo() {
    if (PromoGames.empty()) return;
    // The index belongs to this strip but the list is shared, so the position is checked against
    // the list's actual size before use.
    if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
    const Games& G = PromoGames[static_cast<size_t>(index)];
    // A game without an icon shows no picture rather than a blank square.
    const bool frame = PromoType == Promo::Frame;
    if (!frame) {
        Icon_banner->sprite = G.Icon;
        Icon_banner->SetEnabled(G.Icon != nullptr);
        promoName = G.Name;
        Name_banner->text = promoName;
    } else {
        Icon_frame->sprite = G.Icon;
        Icon_frame->SetEnabled(G.Icon != nullptr);
        promoName = G.Name;
    }
    // Switched after the content is filled in, so the panel becomes visible with its game already
    // in place. Exactly one of the two is active from here on.
    FramePanel->SetActive(frame);
    BannerPanel->SetActive(!frame);
    promoLink = Adq::AdsSettings::Current().storeAppDetailsPrefix + G.BundleID;
    // Points to the game for the next call: with three games the order is 0, 1, 2, 0.
    index = index == static_cast<int>(PromoGames.size()) - 1 ? 0 : index + 1;
}

void VKR_CrossPromotion::OpenPromoGame() {
    // The link stays empty until RepeatPromo has shown a game, for example during the first second
    // or with an empty list.
    if (promoLink.empty()) return;
    mm::OpenURL(promoLink);
}

void VKR_CrossPromotion::Describe(mm::TypeInfo<VKR_CrossPromotion>& t) {
    t.Base<mm::Behaviour>()
        .Field("EnabePromotion", &VKR_CrossPromotion::EnabePromotion)
        .Field("Developr", &VKR_CrossPromotion::Developr)
        .Field("PromoType", &VKR_CrossPromotion::PromoType)
        .Field("RepeatRate", &VKR_CrossPromotion::RepeatRate)
        .Field("PromotionPanel", &VKR_CrossPromotion::PromotionPanel)
        .Field("BannerPanel", &VKR_CrossPromotion::BannerPanel)
        .Field("FramePanel", &VKR_CrossPromotion::FramePanel)
        .Field("Icon_banner", &VKR_CrossPromotion::Icon_banner)
        .Field("Icon_frame", &VKR_CrossPromotion::Icon_frame)
        .Field("Name_banner", &VKR_CrossPromotion::Name_banner)
        .Op("GetGames", &VKR_CrossPromotion::GetGames)
        .Op("RepeatPromo", &VKR_CrossPromotion::RepeatPromo)
        .Op("OpenPromoGame", &VKR_CrossPromotion::OpenPromoGame);
}
