# Level 6's dragon from the keyboard: T climbs on once the robot stands close (the Ride button is shown)
# and lands again; one press does one of the two, never both. Out of reach T does nothing. In the saddle
# the robot's attacks rest.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active Levels/Level6/Dragon/DragonControls/RideButton false
key t down
wait 0.1
key t up
expect-field Levels/Level6/Dragon DragonRide riding false

place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.2
expect-active Levels/Level6/Dragon/DragonControls/RideButton true
key t down
wait 0.5
key t up
expect-field Levels/Level6/Dragon DragonRide riding true
expect-active Levels/Level6/Dragon/DragonControls/LandButton true
# In the saddle the attack key is the dragon's business: the robot does not punch from its back.
expect-field Levels/Level6/Dragon/Saddle/Robot PlayerController enabled false
key f down
wait 0.3
key f up
expect-field Levels/Level6/Dragon/Saddle/Robot PlayerController enabled false
wait 1
key t down
wait 0.1
key t up
expect-field Levels/Level6/Dragon DragonRide riding false
expect-active Robots/RobotPlayer1/Robot true
expect-field Robots/RobotPlayer1/Robot PlayerController enabled true
expect-no-log "Exception in"
