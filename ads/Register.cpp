/*
 * Makes the advertising enums and components known to the reflection system by name. Enums are
 * listed by hand as name and number pairs, components by their class and a string. Everything
 * happens in the single call to RegisterTypes.
 */
#include "ads/Register.h"

#include "ads/AdqCaller.h"
#include "ads/AdqInitialize.h"
#include "ads/DataHandler.h"
#include "ads/IconAd.h"
#include "ads/Testing.h"
#include "ads/VKR_CrossPromotion.h"
#include "platform/core/Reflection.h"
#include "platform/packages/AdsMediation.h"
#include "platform/packages/AdsMediationPanels.h"

namespace Adq {

void RegisterTypes(mm::TypeRegistry& registry) {
    // These numbers start at 1, unlike the other enums here.
    mm::RegisterEnum<DataHandler::Platforms>({{"Google", 1}, {"Apple", 2}, {"Amazon", 3}});
    mm::RegisterEnum<Scenes::_Scenes>({{"MainMenu", 0},
                                       {"LevelSelection", 1},
                                       {"PlayerSelection", 2},
                                       {"Gameplay", 3},
                                       {"Loading", 4},
                                       {"RewardedVideo", 5}});
    // The pairs repeat the enum's declaration, so a new account has to be added in both places.
    // GetGames in VKR_CrossPromotion builds resource paths from the account's name, which ties the
    // spelling to the folder names.
    mm::RegisterEnum<Developers>({{"Orvane", 0}, {"Tellik", 1}, {"Brumo", 2}, {"Quessa", 3}, {"Larrow", 4}});
    mm::RegisterEnum<Promo>({{"Banner", 0}, {"Frame", 1}});
    registry.Register<AdqCaller>("AdqCaller");
    registry.Register<AdqInitialize>("AdqInitialize");
    // The leading :: selects the class declared at global scope, outside this namespace.
    registry.Register<::IconAd>("IconAd");
    registry.Register<VKR_CrossPromotion>("VKR_CrossPromotion");
    registry.Register<Testing>("Testing");
}

}  // namespace Adq
