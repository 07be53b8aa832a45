# The war-mode level counter is not covered by the save file's check: editing it passes, and the
# new value is used.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - LevelWar 4
expect-field @SaveData - Level 1
wait-scene MainMenu 5
