# Shooting mode in the robot test level looks over the robot's right shoulder, as in the levels: the
# camera sits 0.65 m right of the robot, at the height of its head and 3.9 m behind, and the crosshair in
# the middle of the screen rests on the dummy ahead (red: a live enemy), clear of the robot.
wait-scene RobotTest 5
click RobotPlayer/RobotControls/FireModeButton
wait 1.2
expect-field RobotPlayer/Robot PlayerController shootingMode true
expect-near RobotPlayer/Robot/Body/UpperBody/CamMount/CameraRig 0.65 2.45 -3.9 0.1
expect-field RobotPlayer/RobotControls/CrossHair Image color "[1.0, 0.15000000596046448, 0.10000000149011612, 1.0]"
