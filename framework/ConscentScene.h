#pragma once
// The consent screen: asks once per installation for acceptance of the privacy terms, then goes on to
// the splash screen. There is no decline: without acceptance the game stays here.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class GameObject;
}

/// Consent gate on the first scene.
class ConscentScene : public mm::Behaviour {
public:
    mm::Ref<mm::GameObject> panel;  ///< the consent panel with its buttons; inactive in content, shown only when asked

    /// Accepted before: straight on to "SplashScreen"; otherwise shows the panel.
    void Start() override;
    /// The accept button: remembers the acceptance ("LinkTrue" = 1) and loads "SplashScreen".
    void Accept();
    /// The privacy-policy button: opens the configured address in the browser; the screen stays.
    void PrivacyLink();

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<ConscentScene>& t);
};
