# The pad's right trigger stomps, as the Stomp button does: pulled past half way, robot 1's ground slam
# (its second special) starts and the button's 8 s cooldown locks it; a second pull during the cooldown
# starts nothing; once the cooldown is over the trigger stomps again. X on the keyboard still stomps too.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-field GameUI/RobotControls1/StompButton Button interactable true

# A pull past half way presses it; resting a finger on it does not.
pad righttrigger 0.3
wait 0.1
expect-field GameUI/RobotControls1/StompButton Button interactable true
pad righttrigger 0.9
wait 0.1
pad righttrigger 0
expect-field Robots/RobotPlayer1/Robot PlayerController chacheIndexforSpecial 2
expect-field GameUI/RobotControls1/StompButton Button interactable false
wait 2
pad righttrigger 1
wait 0.1
pad righttrigger 0
expect-field GameUI/RobotControls1/StompButton/Cooldown CountDownStomp CurrentTime 2.0

# Cooldown over: the trigger (and the keyboard's X) stomp again.
wait 6.5
expect-field GameUI/RobotControls1/StompButton Button interactable true
key "gamepad right trigger" down
wait 0.1
key "gamepad right trigger" up
expect-field GameUI/RobotControls1/StompButton Button interactable false
wait 8.5
key x down
wait 0.1
key x up
expect-field GameUI/RobotControls1/StompButton Button interactable false
expect-no-log "Exception in"
