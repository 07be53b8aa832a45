# The next start after enemies_win.mms: SavedGame.json passes its check and holds the unlock and the coins.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Level 2
expect-field @SaveData - Coins 1100
wait-scene MainMenu 5
expect-text Canvas/CoinsText "1100"
