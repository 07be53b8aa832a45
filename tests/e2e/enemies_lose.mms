# The robot stands still on survival level 1 while the waves come: enemy robots, bikes and vehicles find
# it and shoot, its health runs out, and the level is lost with the failure screen.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 1000
wait 56
expect-field @GameManager - GameStatus ""
wait 240
expect-field @GameManager - GameStatus Loose
expect-field Robots/RobotPlayer1/Robot HealthManager deadOnce false
expect-active Canvas/LevelFailed true
expect-field @SaveData - Level 1
