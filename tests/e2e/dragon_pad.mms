# Level 6's dragon from the pad: the left trigger climbs on once the robot stands close (the Ride
# button is shown) and lands again, one pull one of the two; out of reach it does nothing. In the
# saddle the pad's X breathes fire, as the Breath button does.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active Levels/Level6/Dragon/DragonControls/RideButton false
key "gamepad left trigger" down
wait 0.1
key "gamepad left trigger" up
expect-field Levels/Level6/Dragon DragonRide riding false

place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.2
expect-active Levels/Level6/Dragon/DragonControls/RideButton true
pad lefttrigger 1
wait 0.5
pad lefttrigger 0
expect-field Levels/Level6/Dragon DragonRide riding true
expect-active Levels/Level6/Dragon/DragonControls/LandButton true

key "gamepad x" down
wait 0.1
key "gamepad x" up
wait 0.5
expect-active Levels/Level6/Dragon/Head/BreathVolume true
wait 3

key "gamepad left trigger" down
wait 0.1
key "gamepad left trigger" up
expect-field Levels/Level6/Dragon DragonRide riding false
expect-active Robots/RobotPlayer1/Robot true
expect-field Robots/RobotPlayer1/Robot PlayerController enabled true
expect-no-log "Exception in"
