# Run after menus_flow.mms on the same data folder: the robot bought there and its price come back
# from SavedGame.json on the next start, and the file passes its check.
wait-log "Game Load Successful --> " 2
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 750
wait-scene MainMenu 5
expect-text Canvas/CoinsText "750"
