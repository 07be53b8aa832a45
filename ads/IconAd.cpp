#include "ads/IconAd.h"

#include "ads/AdqCaller.h"

void IconAd::ShowIconAd() {
    AdqCaller::Instance->ShowIconAd(gameObject(), SequenceIndex);
}

void IconAd::HideIconAd() {
    AdqCaller::Instance->HideIconAd(gameObject());
}

void IconAd::Start() {
    ShowIconAd();
}

void IconAd::Describe(mm::TypeInfo<IconAd>& t) {
    t.Base<mm::Behaviour>()
        .Field("SequenceIndex", &IconAd::SequenceIndex)
        .Op("ShowIconAd", &IconAd::ShowIconAd)
        .Op("HideIconAd", &IconAd::HideIconAd);
}
