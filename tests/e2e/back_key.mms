# Escape is the back key: on the main menu it asks whether to quit (and a second press says no), in
# level selection it goes back to the main menu, in a level it pauses and resumes, and an ad on top is
# closed first, once its countdown allows.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-active Canvas/ExitDialogue true
key Escape down
wait 0.05
key Escape up
wait 0.05
wait 0.5
expect-active Canvas/ExitDialogue false
click Canvas/PlayButton
wait-scene LevelSelection 1
wait 3.1
expect-active AdsMediationAd true
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-scene LevelSelection
key Escape down
wait 0.05
key Escape up
wait 0.05
wait-scene MainMenu 2

call @Session - SelectMode survival
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-active Canvas/PauseMenu true
expect-field @Session - timeScale 0
wait 8
expect-active AdsMediationAd true
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-active Canvas/PauseMenu true
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-active Canvas/PauseMenu false
expect-field @Session - timeScale 1
