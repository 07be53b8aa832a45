# The settings screen from the pause menu of a level: it opens over the pause menu, a change is stored
# while the game stays frozen, and closing it goes back to the pause menu.
wait-scene MainMenu 5
# The first ads are asked for when the main menu comes; the test networks take a second to load.
wait 1.1
call @Session - SelectMode war
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
click Canvas/PauseButton
expect-active Canvas/PauseMenu true
wait 3.1
click AdsMediationAd/CloseButton
pointer-click Canvas/PauseMenu/SettingsButton
expect-active Canvas/SettingsPanel true
expect-text Canvas/SettingsPanel/Music/Value "80"
pointer-click Canvas/SettingsPanel/Music/Down
expect-text Canvas/SettingsPanel/Music/Value "70"
expect-field @Session - timeScale 0
# Escape closes the settings first, then resumes the level.
key escape down
wait 0.1
key escape up
wait 0.05
expect-active Canvas/SettingsPanel false
expect-active Canvas/PauseMenu true
key escape down
wait 0.1
key escape up
wait 0.05
expect-active Canvas/PauseMenu false
expect-field @Session - timeScale 1
