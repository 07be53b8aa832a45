# Level 6's dragon: it hovers while nobody rides it, even with the stick held; the robot climbs on
# when it stands close, flies it with the stick (riding along in the saddle), breathes fire, and
# lands beside it; the dragon then stops and the robot walks again. Robot 1 is the default choice.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI true
expect-active Levels/Level6/Dragon true

# Out of reach: no ride button, and the stick moves the robot only.
expect-active Levels/Level6/Dragon/DragonControls/RideButton false
axis Horizontal 1
wait 1
axis Horizontal 0
expect-near Levels/Level6/Dragon 55 2 -32 0.05

# Close by: the robot climbs on.
place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.2
expect-active Levels/Level6/Dragon/DragonControls/RideButton true

# Only the robot rides: not during a switch, not the car.
click GameUI/TransformBtn1
wait 0.1
expect-active Levels/Level6/Dragon/DragonControls/RideButton false
call Levels/Level6/Dragon DragonRide Ride
expect-field Levels/Level6/Dragon DragonRide riding false
wait 2
expect-active Car true
expect-active Levels/Level6/Dragon/DragonControls/RideButton false
click GameUI/TransformBtn1
wait 2.05
expect-active Robots/RobotPlayer1/Robot true
expect-active Levels/Level6/Dragon/DragonControls/RideButton true

click Levels/Level6/Dragon/DragonControls/RideButton
expect-field Levels/Level6/Dragon DragonRide riding true
expect-active Levels/Level6/Dragon/DragonControls/RideButton false
expect-active Levels/Level6/Dragon/DragonControls/LandButton true
expect-active Levels/Level6/Dragon/DragonControls/Attacks true
expect-active GameUI/RobotControls1/HealthBar true
expect-active GameUI/RobotControls1/PunchButton false
expect-active GameUI/RobotControls1/JumpButton false
expect-active GameUI/TransformBtn1 false
expect-active GameUI/TransformBtn2 false
expect-active Levels/Level6/Dragon/Saddle/Robot true

# The stick's "Horizontal" flies the dragon forward; the robot goes along.
axis Horizontal 1
wait 2
axis Horizontal 0
wait 1
expect-near Levels/Level6/Dragon 61.6 2 -13.8 0.5
expect-near Levels/Level6/Dragon/Saddle/Robot 61.6 5 -13.8 1

# Fire breath from the dragon's button.
click Levels/Level6/Dragon/DragonControls/Attacks/BreathButton
wait 0.6
expect-active Levels/Level6/Dragon/Head/BreathVolume true

# Landing: the robot stands beside the dragon with its own controls; the dragon hovers in place.
click Levels/Level6/Dragon/DragonControls/LandButton
expect-field Levels/Level6/Dragon DragonRide riding false
expect-active Robots/RobotPlayer1/Robot true
expect-active GameUI/RobotControls1/PunchButton true
expect-active GameUI/RobotControls1/JumpButton true
expect-active GameUI/TransformBtn1 true
expect-active Levels/Level6/Dragon/DragonControls/Attacks false
expect-active Levels/Level6/Dragon/DragonControls/LandButton false
wait 3.5
expect-active Levels/Level6/Dragon/Head/BreathVolume false
expect-near Robots/RobotPlayer1/Robot 64.9 0 -15 0.3
axis Vertical 1
wait 2
axis Vertical 0
expect-near Levels/Level6/Dragon 61.6 2 -13.8 0.5
expect-near Robots/RobotPlayer1/Robot 66.1 0 -11.5 1
expect-no-log "Exception in"
expect-no-log "error"
quit
