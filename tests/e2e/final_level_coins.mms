# The last playable level won (its two objectives through the level's demo buttons): the final screen
# comes with its 500 coins, and they are saved with it; the player quits at once, before the game
# freezes. final_level_coins_saved.mms finds them on the next start.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode robot
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
expect-text Canvas/InstructionText "Score 400 points"
call LevelController VKRDemo TaskComplete
call LevelController VKRDemo TaskComplete
expect-active Canvas/FinalComplete false
wait 2.05
expect-active Canvas/FinalComplete true
expect-active Canvas/LevelComplete false
expect-field @SaveData - Coins 500
expect-field @Session - timeScale 1
quit
