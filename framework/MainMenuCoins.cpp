/*
 * Copies the coin balance into a menu text once, at the start.
 */
#include "framework/MainMenuCoins.h"

#include <string>

#include "framework/SaveData.h"
#include "framework/ScreenStart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

void MainMenuCoins::Start() {
    // Comes first, since loading may replace the record read below.
    StartScreen(true);
    coinsText->text = std::to_string(SaveData::Instance->Coins);
}

void MainMenuCoins::Describe(mm::TypeInfo<MainMenuCoins>& t) {
    t.Field("coinsText", &MainMenuCoins::coinsText);
}
