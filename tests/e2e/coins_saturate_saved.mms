# The next start after coins_saturate.mms: the saved balance is still the largest one.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 2147483647
wait-scene MainMenu 5
expect-text Canvas/CoinsText "2147483647"
