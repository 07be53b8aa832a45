# Robot selection names each robot under its own model: Titan, Hammer (the orange kicker the level
# plays as robot 1), Viper (the green swordsman, robot 2), Phantom.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene PlayerSelection
wait-scene PlayerSelection 2
expect-text Canvas/RobotName "Titan"
expect-active Players/Titan true
click Canvas/NextButton
expect-text Canvas/RobotName "Hammer"
expect-active Players/Hammer true
expect-active Players/Titan false
click Canvas/NextButton
expect-text Canvas/RobotName "Viper"
expect-active Players/Viper true
click Canvas/NextButton
expect-text Canvas/RobotName "Phantom"
expect-active Players/Phantom true
