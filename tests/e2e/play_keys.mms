# The new keys as a player meets them, keys and real clicks only: through the menus with the mouse, Skip
# on the fly-over, then G takes the gun out and puts it away, 1 turns the robot into the car and back,
# the pad's right trigger stomps and, once the stomp's cooldown is over, X stomps again, and Escape pauses the level (after the interstitial it shows is closed), its Settings button opening
# the settings screen over the pause menu.
wait 0.1
pointer-click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
pointer-click Canvas/PlayButton
wait-scene LevelSelection 2
expect-active AdqCaller/PromotionScreen true
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
pointer-click Canvas/ModePanel/SurvivalButton
pointer-click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 3
pointer-click Canvas/PlayButton
pointer-click Canvas/SkyPanel/Sky0
wait 0.5
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
wait-scene GamePlay 6
wait 1
pointer-click CutScene/Caption/SkipButton
wait 0.2
expect-active GameUI true

# G: the gun out, then away.
key g down
wait 0.1
key g up
expect-field Robots/RobotPlayer0/Robot PlayerController shootingMode true
wait 1
key g down
wait 0.1
key g up
expect-field Robots/RobotPlayer0/Robot PlayerController shootingMode false

# 1: into the car, and after its switch back into the robot.
key 1 down
wait 0.1
key 1 up
wait 2.05
expect-field FormSwitch Transformation CarPlayer true
expect-active Car true
key 1 down
wait 0.1
key 1 up
wait 2.05
expect-field FormSwitch Transformation RobotPlayer true
expect-active Robots/RobotPlayer0/Robot true

# The pad's right trigger pulled past half way stomps: the Stomp button locks for its cooldown; after
# it, the keyboard's X stomps too.
expect-field GameUI/RobotControls0/StompButton Button interactable true
pad righttrigger 0.9
wait 0.1
pad righttrigger 0
expect-field GameUI/RobotControls0/StompButton Button interactable false
wait 8.5
expect-field GameUI/RobotControls0/StompButton Button interactable true
key x down
wait 0.1
key x up
expect-field GameUI/RobotControls0/StompButton Button interactable false

# Escape pauses; the pause menu's Settings button opens the settings screen.
key escape down
wait 0.1
key escape up
expect-active Canvas/PauseMenu true
# Pausing shows an interstitial first; its Close works once its countdown has run.
wait 3.1
pointer-click AdsMediationAd/CloseButton
pointer-click Canvas/PauseMenu/SettingsButton
expect-active Canvas/SettingsPanel true
expect-no-log "Exception in"
