# A save file that fails its check (edited by hand, or not a save at all): the progress is reset to a
# fresh record, the file rewritten, and the game goes on to the main menu.
wait-scene SplashScreen 0.05
wait-log "Save file modification detected, Resetting your progress !" 1
wait-log "Game Load Successful --> " 1
expect-field @SaveData - Coins 0
expect-field @SaveData - Level 1
expect-field @SaveData - LevelWar 1
wait-scene MainMenu 5
expect-text Canvas/CoinsText "0"
