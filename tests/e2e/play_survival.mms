# Survival level 1 played with the keyboard, the mouse only for the on-screen switches: W walks, E and Q
# turn on the spot, S walks back away from the view, Space jumps, the gun button enters shooting mode
# where F fires and the form switches are hidden, then into the car and back; then the waves win.
wait 0.1
pointer-click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
pointer-click Canvas/PlayButton
wait-scene LevelSelection 2
# The entry interstitial: no network's ad is ready this early, so the in-house promotion covers the
# level list until the player closes it.
expect-active AdqCaller/PromotionScreen true
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
pointer-click Canvas/ModePanel/SurvivalButton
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
expect-near Robots/RobotPlayer0/Robot 0 0 -12 0.1
# Six metres up the road in three seconds.
key w down
wait 3
key w up
wait 0.5
expect-near Robots/RobotPlayer0/Robot 0 0 -5.6 0.5
# A quarter turn to the right on the spot, then off to the side.
key e down
wait 1
key e up
key w down
wait 2
key w up
wait 0.5
expect-near Robots/RobotPlayer0/Robot 4.25 0 -5.33 0.5
# A jump: in the air a moment later, on the ground again soon after.
key space down
wait 0.05
key space up
wait 0.3
expect-field Robots/RobotPlayer0/Robot ThirdPersonCharacter m_IsGrounded false
wait 2
expect-field Robots/RobotPlayer0/Robot ThirdPersonCharacter m_IsGrounded true
# Back to face up the road, then back the way it came, away from the view, at least two metres.
key q down
wait 1
key q up
wait 0.5
expect-near Robots/RobotPlayer0/Robot 12.7 0 -4.79 0.5
key s down
wait 3
key s up
wait 0.5
expect-near Robots/RobotPlayer0/Robot 13.7 0 -8.4 2
# Into the car, a short drive, and out again.
pointer-click GameUI/TransformBtn1
wait 2.1
expect-active Car true
expect-active Robots/RobotPlayer0/Robot false
key w down
wait 2
key w up
wait 1
pointer-click GameUI/TransformBtn1
wait 2.1
expect-active Robots/RobotPlayer0/Robot true
expect-active Car false
# The gun: shooting mode, the form switches hidden while it lasts; F fires while held.
pointer-click GameUI/RobotControls0/FireModeButton
expect-field Robots/RobotPlayer0/Robot PlayerController shootingMode true
expect-active GameUI/TransformBtn1 false
expect-active GameUI/TransformBtn2 false
key f down
wait 1
expect-field Robots/RobotPlayer0/Robot PlayerController groundShooting true
key f up
wait 0.5
expect-field Robots/RobotPlayer0/Robot PlayerController groundShooting false
# With the mouse the on-screen Fire button takes the press (the aiming area lies under the buttons), and
# the gun button leaves shooting mode again, the form switches back.
pointer-click GameUI/RobotControls0/FireBulletButton
wait 0.5
pointer-click GameUI/RobotControls0/FireModeButton
wait 0.2
expect-field Robots/RobotPlayer0/Robot PlayerController shootingMode false
expect-active GameUI/TransformBtn1 true
# The robot stands still from here: the waves find it and shoot until its health runs out.
wait 1000
expect-active Canvas/LevelFailed true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Your robot was destroyed"
expect-active Canvas/LevelComplete false
pointer-click Canvas/LevelFailed/MenuButton
wait-scene MainMenu 5
