# A typo is found before the game runs a single frame.
wait 1
wiat-scene MainMenu
