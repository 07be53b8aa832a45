# Robot level 1 with the mouse and the keyboard only: through the menus into the level, the animal
# (its first-use tutorial, a walk, its fire breath) and back to the robot, then the waves win.
wait 0.1
pointer-click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
pointer-click Canvas/PlayButton
wait-scene LevelSelection 2
# The entry interstitial: no network's ad is ready this early, so the in-house promotion covers the
# level list until the player closes it.
expect-active AdqCaller/PromotionScreen true
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
pointer-click Canvas/ModePanel/RobotButton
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
pointer-click GameUI/TransformBtn2
wait 2.1
expect-active Animal true
expect-active Canvas/TutorialScreen true
pointer-click Canvas/TutorialScreen/CloseButton
expect-active Canvas/TutorialScreen false
key w down
wait 2
key w up
expect-near Animal 0 0 -1.8 1
pointer-click GameUI/AnimalControls/FireButton
wait 1.5
expect-active Animal/Mouth/FireVolume true
pointer-click GameUI/TransformBtn2
wait 2.1
expect-active Robots/RobotPlayer0/Robot true
expect-active Animal false
# The robot stands still from here: the waves find it and shoot until its health runs out.
wait 1000
expect-active Canvas/LevelFailed true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Your robot was destroyed"
expect-active Canvas/LevelComplete false
pointer-click Canvas/LevelFailed/MenuButton
wait-scene MainMenu 5
