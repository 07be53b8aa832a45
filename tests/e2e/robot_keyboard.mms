# The robot from the keyboard and the pad, in the robot test level. The back key (S, Down, or the stick
# pulled back) backs the robot away from the view for as long as it is held, while the chase camera stays
# behind it looking the same way; in shooting mode the fire keys (F, Left Ctrl, pad X) fire while held.
wait-scene RobotTest 5
expect-near RobotPlayer/Robot 0 0 0 0.05

key s down
wait 3
key s up
wait 0.5
# 4.3 m back along the view's axis, not turned: the camera sits 6 m behind and above it as at the start.
expect-near RobotPlayer/Robot 0 0 -4.3 0.2
expect-near RobotPlayer/CameraRig 0 3.75 -10.12 0.1
expect-field RobotPlayer/Robot ThirdPersonUserControl m_Reversing false

# The same with the Down arrow, then with the stick held back.
key down down
wait 3
key down up
wait 0.5
expect-near RobotPlayer/Robot 0 0 -8.6 0.2
expect-near RobotPlayer/CameraRig 0 3.75 -14.4 0.2
axis Vertical -1
wait 3
axis Vertical 0
wait 0.5
expect-near RobotPlayer/Robot 0 0 -12.5 0.2
expect-near RobotPlayer/CameraRig 0 3.75 -18.3 0.2

# Shooting mode, the dummy 20 m ahead under the crosshair: each fire key fires while it is held (one
# damage of 30 a press, the bullet stream) and stops on release.
click RobotPlayer/RobotControls/FireModeButton
wait 1.2
expect-field RobotPlayer/Robot PlayerController shootingMode true
key f down
wait 0.5
expect-field RobotPlayer/Robot PlayerController groundShooting true
expect-field Dummy EnemyHealthManager Health 99970
key f up
wait 0.1
expect-field RobotPlayer/Robot PlayerController groundShooting false
key "left ctrl" down
wait 0.5
expect-field RobotPlayer/Robot PlayerController groundShooting true
key "left ctrl" up
wait 0.1
expect-field RobotPlayer/Robot PlayerController groundShooting false
key "gamepad x" down
wait 0.5
expect-field RobotPlayer/Robot PlayerController groundShooting true
key "gamepad x" up
wait 0.1
expect-field RobotPlayer/Robot PlayerController groundShooting false
expect-field Dummy EnemyHealthManager Health 99910
expect-no-log "Exception in"
