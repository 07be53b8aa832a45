# Level 6's dragon spits a fire ball from the keyboard and the pad, as its Ball button does: in the saddle
# the gun key G (pad Y) throws a ball from the dragon's mouth that flies where the dragon looks, down
# onto the road some 25 m ahead, and bursts there. On foot the same key is the robot's gun.
# Robot 1 is the default choice.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1

# On foot G is the gun, in and out.
place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.2
key g down
wait 0.1
key g up
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode true
wait 0.5
key g down
wait 0.1
key g up
expect-field Robots/RobotPlayer1/Robot PlayerController shootingMode false

key t down
wait 0.1
key t up
expect-field Levels/Level6/Dragon DragonRide riding true
expect-active Levels/Level6/Dragon/DragonControls/Attacks/FireBallButton true

# G in the saddle: the ball leaves the mouth (the dragon hovers at 55 2 -32, facing 20 degrees right),
# is on its way after half a second and has burst on the road by 1.5 s.
key g down
wait 0.1
key g up
wait 0.5
expect-active FireBall true
expect-near FireBall 59.2 3.4 -20.5 1
wait 0.9
expect-active FireBall false
expect-near FireBall 64.8 0.5 -5 4
expect-field Levels/Level6/Dragon/Saddle/Robot PlayerController shootingMode false

# The pad's Y does the same.
wait 1
key "gamepad y" down
wait 0.1
key "gamepad y" up
wait 0.5
expect-active FireBall true
expect-near FireBall 59.2 3.4 -20.5 1
wait 0.9
expect-active FireBall false
expect-no-log "Exception in"
