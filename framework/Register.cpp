/*
 * Makes the framework's enumerations, components and singletons known to the type registry under
 * the names that content and scripts use.
 */
#include "framework/Register.h"

#include "framework/ConscentScene.h"
#include "framework/DontDestroyAudio.h"
#include "framework/GameManager.h"
#include "framework/GameTutorial.h"
#include "framework/LevelData.h"
#include "framework/MainMenuCoins.h"
#include "framework/PanelSwitch.h"
#include "framework/SaveData.h"
#include "framework/Scenes.h"
#include "framework/ScriptSession.h"
#include "framework/VKRDemo.h"
#include "framework/VKR_GameController.h"
#include "framework/VKR_SplashScreen.h"
#include "platform/core/Reflection.h"

namespace framework {

void RegisterTypes(mm::TypeRegistry& types) {
    RegisterSceneEnums();
    RegisterLevelDataEnums();
    types.Register<ConscentScene>("ConscentScene");
    types.Register<VKR_SplashScreen>("VKR_SplashScreen");
    types.Register<DontDestroyAudio>("DontDestroyAudio");
    types.Register<VKRDemo>("VKRDemo");
    types.Register<MainMenuCoins>("MainMenuCoins");
    types.Register<VKR_GameController>("VKR_GameController");
    types.Register<GameTutorial>("GameTutorial");
    types.Register<PanelSwitch>("PanelSwitch");
    types.RegisterSingleton<GameManager>("GameManager", [] { return &GameManager::Instance(); });
    // The getter reads the shared pointer when it is called; a raw pointer taken once here would
    // dangle after InitializeSession puts a new record in place.
    types.RegisterSingleton<SaveData>("SaveData", [] { return SaveData::Instance.get(); });
    // Current() refreshes the time scale and audio pause before returning, so a lookup hands out
    // up-to-date values.
    types.RegisterSingleton<ScriptSession>("Session", [] { return &ScriptSession::Current(); });
}

}  // namespace framework
