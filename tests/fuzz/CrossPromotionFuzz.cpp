// The cross-promotion game list, resources/CrossPromotion/Developers/<developer>.xml: any bytes, beside
// the real icons. The strip loads the list once; a list that is not XML, or a game without name, bundleid
// or appid, is left out with a warning, and the list counts as loaded whatever it held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/Register.h"
#include "ads/VKR_CrossPromotion.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path list = [] {
        Adq::RegisterTypes(mm::Types());  // the developer names
        const std::filesystem::path content = fuzz::UseCopyOfContent();
        const std::filesystem::path developers = content / "resources/CrossPromotion/Developers";
        std::filesystem::remove_all(developers);  // only the input is there: no other extension wins
        return developers / "Orvane.xml";
    }();
    fuzz::WriteFile(list, std::string_view(reinterpret_cast<const char*>(data), size));
    VKR_CrossPromotion::Initialized = false;
    VKR_CrossPromotion::PromoGames.clear();
    VKR_CrossPromotion strip;
    strip.Developr = Developers::Orvane;
    strip.GetGames();
    fuzz::Check(VKR_CrossPromotion::Initialized, "the list counts as loaded, whatever it held");
    fuzz::Check(!strip.DeveloperFile.empty() || size == 0, "the list was found and read");
    mm::ClearLogHistory();
    return 0;
}
