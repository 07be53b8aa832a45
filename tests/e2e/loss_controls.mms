# Nothing to press stays on screen once the level is lost: at the robot's death the movement stick and
# the pause button go with its other controls at once; the loss screen then puts away the whole level
# UI (the controls of every form, the minimap, the pause button), however the level was lost: here by
# death, then, after a retry, in the water while every control was still up.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI/Joystick true
expect-active Canvas/PauseButton true
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 1000
expect-active GameUI/Joystick false
expect-active Canvas/PauseButton false
expect-active GameUI/RobotControls1/PunchButton false
wait 2.2
expect-active Canvas/LevelFailed true
expect-active GameUI false
expect-active MiniMap false

click Canvas/LevelFailed/RetryButton
wait-scene GamePlay 2
wait 1
expect-active GameUI/Joystick true
expect-active GameUI/RobotControls1/PunchButton true
place Robots/RobotPlayer1/Robot -112 0.05 112
wait 0.2
expect-field @GameManager - GameStatus Loose
wait 2.2
expect-active Canvas/LevelFailed true
expect-active GameUI false
expect-active Canvas/PauseButton false
expect-active MiniMap false
expect-no-log "Exception in"
