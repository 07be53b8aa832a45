#pragma once
// VKR_CrossPromotion: a strip on menu screens that advertises other games of a developer account. The
// list comes from the game's own resources (an XML list per developer and an icon per game); the strip
// cycles through it, one game at a time, as a banner (icon and name) or a frame (icon only), and a tap
// opens that game's store page.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Sprite.h"

namespace mm {
class GameObject;
class Image;
class Text;
}  // namespace mm

/// Developer accounts whose game lists the game carries.
enum class Developers { Orvane = 0, Tellik = 1, Brumo = 2, Quessa = 3, Larrow = 4 };

/// How the strip presents a game.
enum class Promo { Banner = 0, Frame = 1 };

/// One promoted game.
struct Games {
    std::string Name;                  ///< shown name
    std::shared_ptr<mm::Sprite> Icon;  ///< icon (none when the resource is missing)
    std::string BundleID;              ///< store identifier
    std::string AppID;                 ///< app identifier

    Games(std::string name_c, std::shared_ptr<mm::Sprite> icon_c, std::string bundleid_c, std::string appid_c)
        : Name(std::move(name_c)),
          Icon(std::move(icon_c)),
          BundleID(std::move(bundleid_c)),
          AppID(std::move(appid_c)) {}
};

/// The cross-promotion strip.
class VKR_CrossPromotion : public mm::Behaviour {
public:
    bool EnabePromotion = false;               ///< the strip is active
    Developers Developr = Developers::Orvane;  ///< whose list to load
    Promo PromoType = Promo::Banner;           ///< banner or frame presentation
    float RepeatRate = 5;                      ///< seconds (scaled) between two games
    mm::Ref<mm::GameObject> PromotionPanel;    ///< the whole strip
    mm::Ref<mm::GameObject> BannerPanel;       ///< banner presentation
    mm::Ref<mm::GameObject> FramePanel;        ///< frame presentation
    mm::Ref<mm::Image> Icon_banner;            ///< icon of the banner
    mm::Ref<mm::Image> Icon_frame;             ///< icon of the frame
    mm::Ref<mm::Text> Name_banner;             ///< game name of the banner

    std::string DeveloperFile;             ///< the loaded XML list (run time)
    static bool Initialized;               ///< the shared list was loaded during this run
    static std::vector<Games> PromoGames;  ///< the shared list, used by every strip
    std::string promoLink;                 ///< store address of the game shown
    std::string promoName;                 ///< name of the game shown
    int index = 0;                         ///< position of the next game to show

    /// Loads the shared list of this strip's developer.
    void GetGames();
    /// Shows the next game (runs by repeating invocation).
    void RepeatPromo();
    /// Opens the shown game's store page; nothing before the first game was shown.
    void OpenPromoGame();

    void Start() override;
    static void Describe(mm::TypeInfo<VKR_CrossPromotion>& t);
};
