#include "ads/IconAd.h"

#include "ads/AdqCaller.h"
#include "platform/core/GameObject.h"

void IconAd::ShowIconAd() {
    // A screen opened without the ad layer (started on its own) has no promotion to show.
    if (AdqCaller* caller = AdqCaller::Instance.Get())
        caller->ShowIconAd(gameObject(), SequenceIndex);
    else
        gameObject()->SetActive(false);
}

void IconAd::HideIconAd() {
    if (AdqCaller* caller = AdqCaller::Instance.Get())
        caller->HideIconAd(gameObject());
    else
        gameObject()->SetActive(false);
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
