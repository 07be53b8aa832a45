#pragma once
// Stand-in for the main menu until it is built: runs the screen start and shows the coin balance.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class Text;
}

/// Writes SaveData::Instance->Coins into a text on the first frame of the menu.
class MainMenuCoins : public mm::Behaviour {
public:
    mm::Ref<mm::Text> coinsText;  ///< the text that shows the balance

    /// Screen start (sound switch applied, save file loaded once), then the balance into the text.
    void Start() override;

    /// Fields for content.
    static void Describe(mm::TypeInfo<MainMenuCoins>& t);
};
