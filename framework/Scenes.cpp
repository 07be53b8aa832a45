#include "framework/Scenes.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace {

// One table serves both the names content writes and the names scenes are loaded by, so they can never
// disagree.
const std::vector<std::pair<std::string, int>>& SceneTable() {
    static const std::vector<std::pair<std::string, int>> table = {
        {"SplashScreen", 0}, {"MainMenu", 1}, {"LevelSelection", 2}, {"PlayerSelection", 3}, {"GamePlay", 4}};
    return table;
}

}  // namespace

std::string SceneName(Scenes scene) {
    for (const auto& [name, value] : SceneTable())
        if (value == static_cast<int>(scene)) return name;
    return std::to_string(static_cast<int>(scene));
}

void LoadScene(Scenes scene) {
    mm::SceneManager::LoadScene(SceneName(scene));
}

void RegisterSceneEnums() {
    mm::RegisterEnum<Scenes>(SceneTable());
    mm::RegisterEnum<SessionLocation>({{"DEFAULT", 0}, {"MENUS", 1}, {"PLAYERSELECTION", 2}, {"GAMEPLAY", 3}});
}
