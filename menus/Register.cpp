/*
 * Ties the menu component classes to the text names under which the registry knows them. The names
 * are plain strings, so renaming a class leaves them as they are; a further component type needs a
 * call of its own in RegisterTypes.
 */
#include "menus/Register.h"

#include "menus/MenuMusic.h"
#include "menus/SettingsMenu.h"
#include "menus/SliderDrag.h"
#include "menus/SoundToggle.h"
#include "menus/VKR_LevelSelection.h"
#include "menus/VKR_MainMenu.h"
#include "menus/VKR_OfferWall.h"
#include "menus/VKR_PlayerSelection.h"
#include "menus/VKR_StoreManager.h"
#include "platform/core/Reflection.h"

namespace mm::menus {

void RegisterTypes(TypeRegistry& registry) {
    registry.Register<VKR_MainMenu>("VKR_MainMenu");
    registry.Register<VKR_LevelSelection>("VKR_LevelSelection");
    registry.Register<VKR_PlayerSelection>("VKR_PlayerSelection");
    registry.Register<VKR_StoreManager>("VKR_StoreManager");
    registry.Register<VKR_OfferWall>("VKR_OfferWall");
    registry.Register<MenuMusic>("MenuMusic");
    registry.Register<SoundToggle>("SoundToggle");
    registry.Register<SettingsMenu>("SettingsMenu");
    registry.Register<SliderDrag>("SliderDrag");
}

}  // namespace mm::menus
