# War level 1 with the mouse and the keyboard only: through the menus into the level, Escape pauses
# and the pause menu's Resume goes on, punches into the air, then the waves win.
wait 0.1
pointer-click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
pointer-click Canvas/PlayButton
wait-scene LevelSelection 2
# The entry interstitial: no network's ad is ready this early, so the in-house promotion covers the
# level list until the player closes it.
expect-active AdqCaller/PromotionScreen true
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
pointer-click Canvas/ModePanel/WarButton
pointer-click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 3
# The robot the game starts with, under a night sky.
pointer-click Canvas/PlayButton
pointer-click Canvas/SkyPanel/Sky2
# The promotion shown while the level loads holds the load until it is closed.
wait 0.5
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
wait-scene GamePlay 6
# The first visit plays the fly-over of the town; the controls come after it.
expect-active GameUI false
wait 55.1
expect-active GameUI true
key escape down
wait 0.1
key escape up
expect-active Canvas/PauseMenu true
# Pausing shows an interstitial over the pause menu; the player closes it after its countdown.
expect-active AdsMediationAd true
wait 3.1
pointer-click AdsMediationAd/CloseButton
expect-active Canvas/PauseMenu true
pointer-click Canvas/PauseMenu/ResumeButton
expect-active Canvas/PauseMenu false
key f down
wait 2
key f up
# The robot stands still from here: the waves find it and shoot until its health runs out.
wait 1000
expect-active Canvas/LevelFailed true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Your robot was destroyed"
expect-active Canvas/LevelComplete false
pointer-click Canvas/LevelFailed/MenuButton
wait-scene MainMenu 5
