# Level 6's dragon breathes fire from the keyboard and the pad, as its Breath button does: in the saddle
# the attack key F (pad X) switches the fire and its damage volume on for 3 s. On foot the same keys are
# the robot's attack and never reach the dragon. Robot 1 is the default choice.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1

# Beside the dragon but on foot: F punches, the dragon stays cold.
place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.2
key f down
wait 0.3
key f up
key "gamepad x" down
wait 0.3
key "gamepad x" up
wait 0.6
expect-active Levels/Level6/Dragon/Head/BreathVolume false
expect-active Levels/Level6/Dragon/Head/Breath false

key t down
wait 0.1
key t up
expect-field Levels/Level6/Dragon DragonRide riding true
expect-active Levels/Level6/Dragon/DragonControls/Attacks/BreathButton true

# F in the saddle: the breath, fire and damage volume together, over after 3 s of game time.
key f down
wait 0.1
key f up
wait 0.5
expect-active Levels/Level6/Dragon/Head/BreathVolume true
expect-active Levels/Level6/Dragon/Head/Breath true
expect-field Levels/Level6/Dragon/Saddle/Robot PlayerController enabled false
wait 3
expect-active Levels/Level6/Dragon/Head/BreathVolume false
expect-active Levels/Level6/Dragon/Head/Breath false

# The pad's X does the same.
key "gamepad x" down
wait 0.1
key "gamepad x" up
wait 0.5
expect-active Levels/Level6/Dragon/Head/BreathVolume true
wait 3
expect-active Levels/Level6/Dragon/Head/BreathVolume false

# Landed, F is the robot's attack again.
key t down
wait 0.1
key t up
expect-field Levels/Level6/Dragon DragonRide riding false
key f down
wait 0.3
key f up
wait 0.5
expect-active Levels/Level6/Dragon/Head/BreathVolume false
expect-no-log "Exception in"
