# A later start (run after first_start.mms on the same data folder): consent was given, so the
# consent screen passes straight on to the splash screen, which loads the save file.
wait-scene SplashScreen 0.05
expect-no-log "New Game Creation Successful"
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 0
wait-scene MainMenu 5
