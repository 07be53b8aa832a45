# Run after level_win.mms on the same data folder: the coins and the unlocked war level come back
# from SavedGame.json on the next start, and the file passes its check.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 1100
expect-field @SaveData - LevelWar 3
wait-scene MainMenu 5
expect-text Canvas/CoinsText "1100"
