# The loss screen names what happened, with its icon: the robot destroyed, then (after Retry) a fall into
# the water. A level lost by time says so too (level_timeout.mms).
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
click CutScene/Caption/SkipButton

call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 1000000
expect-field @GameManager - GameStatus Loose
wait 2.2
expect-active Canvas/LevelFailed true
expect-active Canvas/LevelFailed/ReasonPanel true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Your robot was destroyed"
expect-field Canvas/LevelFailed/ReasonPanel/ReasonIcon Image sprite "textures/ui/IconDestroyed.json"
wait 1.3
click Canvas/LevelFailed/RetryButton
wait 0.1
expect-scene GamePlay
expect-active Canvas/LevelFailed false

place Robots/RobotPlayer1/Robot -112 0.05 112
wait 0.2
expect-field @GameManager - GameStatus Loose
wait 2.2
expect-active Canvas/LevelFailed/ReasonPanel true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "You fell into the water"
expect-field Canvas/LevelFailed/ReasonPanel/ReasonIcon Image sprite "textures/ui/IconWater.json"
