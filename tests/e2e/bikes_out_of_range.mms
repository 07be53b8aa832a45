# Enemies shoot only once they have detected the player. An enemy bike (detection radius 70 m, gun
# range 90 m) is held 76 m from the robot, in bus level 1, for 45 s: the robot, standing still, takes
# no hit. With --seed 3 the first enemy of the first wave is a bike; no other enemy is created after it.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode bus
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.05
call @Session - SelectMode none
expect-active EnemyBike true
# Each second the bike is put back: wandering, it covers less than 4 m in a second.
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
place EnemyBike 60 0.05 -58.6 0
wait 1
expect-near EnemyBike 60 0 -58.6 4
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 1000
expect-no-log "Exception in"
