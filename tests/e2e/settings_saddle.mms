# The settings screen's rows of the dragon's attacks and the pad's triggers: shown with their defaults,
# rebound like the other keys. In the saddle the robot's own keys rest, so the breath may take the car's
# key, but not the stick's or the landing's. A rebound breath key then breathes fire in level 6, and the
# old one no longer does.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
pointer-click Canvas/SettingsButton
expect-text Canvas/SettingsPanel/Stomp/Pad/Label "Right trigger"
expect-text Canvas/SettingsPanel/Dragon/Pad/Label "Left trigger"
expect-text Canvas/SettingsPanel/Breath/Label "Dragon breath"
expect-text Canvas/SettingsPanel/Breath/Key/Label "F"
expect-text Canvas/SettingsPanel/Breath/Pad/Label "X"
expect-text Canvas/SettingsPanel/FireBall/Label "Dragon fire ball"
expect-text Canvas/SettingsPanel/FireBall/Key/Label "G"
expect-text Canvas/SettingsPanel/FireBall/Pad/Label "Y"

# Refused: the stick flies the dragon, the left trigger lands it.
pointer-click Canvas/SettingsPanel/Breath/Key
wait 0.1
key w down
wait 0.1
key w up
expect-text Canvas/SettingsPanel/Message "W is already used for Walk forward: not changed"
pointer-click Canvas/SettingsPanel/Breath/Pad
wait 0.1
key "gamepad left trigger" down
wait 0.1
key "gamepad left trigger" up
expect-text Canvas/SettingsPanel/Message "Gamepad left trigger is already used for Ride / land dragon: not changed"
expect-text Canvas/SettingsPanel/Breath/Pad/Label "X"
# A trigger pulled for a robot action that has it already is refused the same way.
pointer-click Canvas/SettingsPanel/Jump/Pad
wait 0.1
key "gamepad right trigger" down
wait 0.1
key "gamepad right trigger" up
expect-text Canvas/SettingsPanel/Message "Gamepad right trigger is already used for Stomp: not changed"

# Taken: the car's key (never pressed in the saddle), then B.
pointer-click Canvas/SettingsPanel/Breath/Key
wait 0.1
key 1 down
wait 0.1
key 1 up
expect-text Canvas/SettingsPanel/Breath/Key/Label "1"
expect-text Canvas/SettingsPanel/CarForm/Key/Label "1"
pointer-click Canvas/SettingsPanel/Breath/Key
wait 0.1
key b down
wait 0.1
key b up
expect-text Canvas/SettingsPanel/Message "Dragon breath: B"
pointer-click Canvas/SettingsPanel/CloseButton

# In the saddle: F is no breath any more, B is.
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.2
key t down
wait 0.1
key t up
expect-field Levels/Level6/Dragon DragonRide riding true
key f down
wait 0.1
key f up
wait 0.6
expect-active Levels/Level6/Dragon/Head/BreathVolume false
key b down
wait 0.1
key b up
wait 0.5
expect-active Levels/Level6/Dragon/Head/BreathVolume true
expect-no-log "Exception in"
