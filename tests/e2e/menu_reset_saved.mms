# The next start after a reset from the menu: the fresh record is what loads.
wait-scene MainMenu 5
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 0
expect-field @SaveData - LevelWar 1
expect-text Canvas/CoinsText "0"
