# Run after level_win.mms on the same data folder: the main menu's reset button wipes the progress of
# those two wins, shows the empty balance and writes the fresh record at once.
wait-scene MainMenu 5
expect-text Canvas/CoinsText "1100"
expect-field @SaveData - LevelWar 3
click Canvas/ResetButton
expect-field @SaveData - Coins 0
expect-field @SaveData - LevelWar 1
expect-field @SaveData - Level 1
expect-text Canvas/CoinsText "0"
