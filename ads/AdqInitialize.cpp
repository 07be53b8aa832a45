/*
 * Initializes the mediation package when the component awakes, unless it already reports being
 * initialized.
 */
#include "ads/AdqInitialize.h"

#include "platform/packages/AdsMediation.h"

void AdqInitialize::Awake() {
    mm::AdsMediation& ads = mm::AdsMediation::Get();
    if (!ads.IsInitialized()) ads.Initialize();
}

void AdqInitialize::Describe(mm::TypeInfo<AdqInitialize>& t) {
    t.Base<mm::Behaviour>();
}
