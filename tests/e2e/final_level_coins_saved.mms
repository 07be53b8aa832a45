# The next start after final_level_coins.mms: the final level's coins are in SavedGame.json.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 500
wait-scene MainMenu 5
expect-text Canvas/CoinsText "500"
