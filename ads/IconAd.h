#pragma once
// IconAd: the promotion icon, a small picture button placed on a screen. Whether it shows, its picture,
// size and link come from the sequencer and the icon set-up of its sequence.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

/// The promotion icon component; its object carries a UI image and a rectangle transform.
class IconAd : public mm::Behaviour {
public:
    int SequenceIndex = 0;  ///< ad sequence whose icon set-up governs this icon

    /// Asks the sequencer to show (or hide) this icon for its sequence.
    void ShowIconAd();
    /// Asks the sequencer to hide this icon.
    void HideIconAd();

    void Start() override;
    static void Describe(mm::TypeInfo<IconAd>& t);
};
