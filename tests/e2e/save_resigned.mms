# A save file whose check value matches its content (written by run.sh with the game's own rule):
# the balance loads and the main menu shows it.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 1250
wait-scene MainMenu 5
expect-text Canvas/CoinsText "1250"
