# First start on an empty data folder: the consent panel asks once, accepting it opens the splash
# screen, which creates the save file, and the main menu follows.
wait 0.1
expect-scene ConscentScene
expect-active Canvas/ConsentPanel true
expect-active Canvas/ConsentPanel/AcceptButton true
expect-text Canvas/ConsentPanel/AcceptButton/Label "Accept"

# Without an answer the game stays on the consent screen.
wait 3
expect-scene ConscentScene
expect-no-log "New Game Creation Successful"

click Canvas/ConsentPanel/AcceptButton
wait-scene SplashScreen 0.1
wait-log "New Game Creation Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @GameManager - Initialized true
expect-field @SaveData - Level 1
expect-field @SaveData - Coins 0
expect-field @SaveData - Robots "[true, false, false, false]"

wait-scene MainMenu 5
expect-text Canvas/CoinsText "0"
