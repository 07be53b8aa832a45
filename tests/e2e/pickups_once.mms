# A pickup counts once, however many of the form's colliders (the body, and the fists' hit boxes while
# it punches) reach it in the same step. Survival level 1, robot 1; the first visit plays the 55 s
# intro first.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI true

# Coins dropped just in front of the punching robot, as by kills at arm's length: one coin each.
place Robots/RobotPlayer1/Robot 20 0.05 -12 0
wait 0.5
expect-field @GameManager - coinsCount 0
button FireBullets down
wait 0.2
place Levels/Level1/Coin1 20 1.5 -11.1
wait 0.15
place Levels/Level1/Coin2 20 1.5 -11.1
wait 0.15
place Levels/Level1/Coin3 20 1.5 -11.1
wait 0.15
place Levels/Level1/Coin4 20 1.5 -11.1
wait 0.15
place Levels/Level1/Coin5 20 1.5 -11.1
wait 0.5
expect-field @GameManager - coinsCount 5

# A health pack dropped there at 400 of 1000 health: half of the missing 600, once.
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 600
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 400
place Levels/Level1/HealthPack1 20 1.5 -11.3
wait 0.5
button FireBullets up
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 700
expect-field Robots/RobotPlayer1/Robot WaterCollision currentHealth 600

# Water reached by every collider at once loses the level, once.
place Robots/RobotPlayer1/Robot -112 0.05 112
wait 0.5
expect-field @GameManager - GameStatus Loose
wait 3
expect-active Canvas/LevelFailed true
expect-no-log "Game loose being called multiple times !"
expect-no-log "Exception in"
