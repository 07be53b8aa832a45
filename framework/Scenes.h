#pragma once
// The scene catalogue: every screen change by name goes through a Scenes value, whose name is the name
// of the scene it stands for.
#include <string>

/// The screens of the game; a value's name is its scene's name in the build list.
enum class Scenes { SplashScreen = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, GamePlay = 4 };

/// Areas of the game; only a label, nothing depends on it.
enum class SessionLocation { DEFAULT = 0, MENUS = 1, PLAYERSELECTION = 2, GAMEPLAY = 3 };

/// The name of the scene a value stands for ("GamePlay" for Scenes::GamePlay); the number for others.
std::string SceneName(Scenes scene);

/// Loads the scene named like the value at the end of this frame.
void LoadScene(Scenes scene);

/// Registers the enumerator names of Scenes and SessionLocation for content and scripts.
void RegisterSceneEnums();
