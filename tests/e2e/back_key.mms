# Escape is the back key: on the main menu it asks whether to quit (and a second press says no), in
# level selection it goes back to the main menu, in a level it pauses and resumes, and an ad or the
# in-house promotion on top is closed first (an ad once its countdown allows).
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
# The first ads are asked for when the main menu comes; the test networks take a second to load.
wait 0.5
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
# The gameplay sequence has nothing ready (TestNetworkA reloads after its ad, TestNetworkC never fills):
# the in-house promotion comes over the pause menu, and Escape closes it first.
wait 1
expect-active AdqCaller/PromotionScreen true
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-active AdqCaller/PromotionScreen false
expect-active Canvas/PauseMenu true
expect-field @Session - timeScale 0
key Escape down
wait 0.05
key Escape up
wait 0.05
expect-active Canvas/PauseMenu false
expect-field @Session - timeScale 1
