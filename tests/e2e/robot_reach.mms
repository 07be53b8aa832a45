# A player faces what they punch: in the robot test level the melee robot's held attack lands on the
# training dummy standing in front of it, within arm's reach, and never on the dummy moved to its side.
wait-scene RobotTest 5
key w down
wait-log "objective reached: WalkTarget" 6
key w up
wait 1
# At the robot's right, its face 0.8 m from the robot's centre: four seconds of punches miss it.
place Dummy 1.6 0 6.1
wait 0.5
key f down
wait 4
key f up
wait 1
expect-field Dummy EnemyHealthManager Health 100000
expect-field RobotPlayer/Robot PlayerController Target null
# Back in front, 1.5 m ahead: they land.
place Dummy 0 0 7.6
wait 0.5
key f down
wait 4
key f up
wait 1
expect-field RobotPlayer/Robot PlayerController Target Dummy
expect-field Dummy EnemyHealthManager Health 99830
