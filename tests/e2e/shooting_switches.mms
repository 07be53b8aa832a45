# The form switches at the top right are put away while the robot is in shooting mode and when it dies:
# no turning into a car while shooting, no car or animal for a dead robot. The first visit plays the
# 55 s intro first; the robot is robot 1 (the default choice).
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI true
expect-active GameUI/TransformBtn1 true
expect-active GameUI/TransformBtn2 true

click GameUI/RobotControls1/FireModeButton
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode true
expect-active GameUI/TransformBtn1 false
expect-active GameUI/TransformBtn2 false
expect-active GameUI/RobotControls1/JumpButton false
wait 1
click GameUI/RobotControls1/FireModeButton
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode false
expect-active GameUI/TransformBtn1 true
expect-active GameUI/TransformBtn2 true

# Killed in shooting mode: every control goes, the switches with them, and the level is lost.
click GameUI/RobotControls1/FireModeButton
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 1000
expect-field Robots/RobotPlayer1/Robot HealthManager deadOnce false
expect-active GameUI/TransformBtn1 false
expect-active GameUI/TransformBtn2 false
expect-field @GameManager - GameStatus Loose
expect-field FormSwitch Transformation RobotPlayer true
wait 2.2
expect-active Canvas/LevelFailed true
