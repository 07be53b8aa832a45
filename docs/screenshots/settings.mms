# The settings screen from the main menu, a picture into the current folder (run like screens.mms):
# Settings.png.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
wait 0.5
pointer-click Canvas/SettingsButton
wait 0.3
screenshot Settings.png
