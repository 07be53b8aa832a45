# The keys of the robot's on-screen buttons do what the buttons do, with the buttons' own checks: G
# (pad Y) the gun in and out, 1 (pad left shoulder) the car and back, 2 (pad left stick) the animal and
# back, R (pad right stick) the special, X the stomp. No form switch in shooting mode, while paused,
# behind the animal's tutorial screen or for a dead robot; no stomp or special again during its
# cooldown. The first visit plays the 55 s intro first; the robot is robot 1 (the default choice).
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI true

# Paused, the pause menu (and the ad pausing shows) lies over the buttons: their keys do nothing.
click Canvas/PauseButton
expect-active Canvas/PauseMenu true
key g down
wait 0.1
key g up
key 1 down
wait 0.1
key 1 up
wait 0.1
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode false
expect-field FormSwitch Transformation CarPlayer false
click Canvas/PauseMenu/ResumeButton
expect-active Canvas/PauseMenu false
# The ad that pausing shows still lies over everything until it is closed.
wait 3.1
click AdsMediationAd/CloseButton

# The gun: in and out, from the keyboard and from the pad.
key g down
wait 0.1
key g up
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode true
# In shooting mode the form keys do nothing, as the switches are put away.
key 1 down
wait 0.1
key 1 up
key 2 down
wait 0.1
key 2 up
wait 0.1
expect-field FormSwitch Transformation RobotPlayer true
expect-field FormSwitch Transformation CarPlayer false
expect-field FormSwitch Transformation AnimalPlayer false
key "gamepad y" down
wait 0.1
key "gamepad y" up
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode false

# The car and back; held for a while, a key still switches once.
key 1 down
wait 0.5
key 1 up
expect-field FormSwitch Transformation CarPlayer true
wait 2.05
expect-active Car true
key "gamepad left shoulder" down
wait 0.1
key "gamepad left shoulder" up
wait 2.05
expect-active Robots/RobotPlayer1/Robot true
expect-field FormSwitch Transformation RobotPlayer true

# The animal; its tutorial screen lies over the switch, so the key waits until it is closed.
key 2 down
wait 0.1
key 2 up
wait 2.05
expect-active Animal true
expect-active Canvas/TutorialScreen true
key "gamepad left stick" down
wait 0.1
key "gamepad left stick" up
wait 0.1
expect-field FormSwitch Transformation AnimalPlayer true
click Canvas/TutorialScreen/CloseButton
key "gamepad left stick" down
wait 0.1
key "gamepad left stick" up
wait 2.05
expect-active Robots/RobotPlayer1/Robot true
expect-field FormSwitch Transformation RobotPlayer true

# Stomp (robot 1's ground slam is its second special) starts its 8 s cooldown; a second press during it
# does not start it again.
key x down
wait 0.1
key x up
expect-field Robots/RobotPlayer1/Robot PlayerController chacheIndexforSpecial 2
expect-field GameUI/RobotControls1/StompButton Button interactable false
wait 2
key x down
wait 0.1
key x up
expect-field GameUI/RobotControls1/StompButton/Cooldown CountDownStomp CurrentTime 2.0
key r down
wait 0.1
key r up
expect-field GameUI/RobotControls1/SpecialButton Button interactable false
expect-field GameUI/RobotControls1/SpecialButton/Cooldown CountDown MaxTime 6.0

# Dead: the switches are gone and their keys do nothing.
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 1000
key 1 down
wait 0.1
key 1 up
key 2 down
wait 0.1
key 2 up
wait 0.1
expect-field FormSwitch Transformation RobotPlayer true
expect-field FormSwitch Transformation CarPlayer false
expect-field FormSwitch Transformation AnimalPlayer false
expect-no-log "Exception in"
