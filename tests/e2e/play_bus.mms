# Bus level 1 played as a new player meets it, with the mouse and the keyboard only: the terms, the
# menus and their ads, the fly-over, a drive up the road in the car and back on foot, then the waves win.
wait 0.1
pointer-click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
pointer-click Canvas/PlayButton
wait-scene LevelSelection 2
# The entry interstitial: no network's ad is ready this early, so the in-house promotion covers the
# level list until the player closes it.
expect-active AdqCaller/PromotionScreen true
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
pointer-click Canvas/ModePanel/BusButton
pointer-click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 3
# The robot the game starts with, under a night sky.
pointer-click Canvas/PlayButton
pointer-click Canvas/SkyPanel/Sky2
# The promotion shown while the level loads holds the load until it is closed.
wait 0.5
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
wait-scene GamePlay 6
expect-text Canvas/InstructionText "Score 100 points"
# The first visit plays the fly-over of the town; the controls come after it.
expect-active GameUI false
wait 55.1
expect-active GameUI true
expect-text GameUI/ScoreText "Score: 0/100"
# Into the car (the switch plays its transformation first) and 30 m up the road, hand brake at the end.
pointer-click GameUI/TransformBtn1
wait 2.1
expect-active Car true
expect-active Robots/RobotPlayer0/Robot false
key w down
wait 3
key w up
key space down
wait 2
key space up
expect-near Car 0 0 18 5
# Out again: the robot stands where the car stopped.
pointer-click GameUI/TransformBtn1
wait 2.1
expect-active Robots/RobotPlayer0/Robot true
expect-active Car false
expect-near Robots/RobotPlayer0/Robot 0 0 18 5
# The robot stands still from here: the waves find it and shoot until its health runs out.
wait 1000
expect-active Canvas/LevelFailed true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Your robot was destroyed"
expect-active Canvas/LevelComplete false
pointer-click Canvas/LevelFailed/MenuButton
wait-scene MainMenu 5
