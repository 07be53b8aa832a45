# After settings_screen.mms, in the robot test level: the key the player put on Walk forward (I) walks
# the robot forward, and W, whose place it took, no longer does.
wait-scene RobotTest 5
expect-near RobotPlayer/Robot 0 0 0 0.05
key w down
wait 1
key w up
wait 0.5
expect-near RobotPlayer/Robot 0 0 0 0.05
key i down
wait 3
key i up
wait 0.5
expect-near RobotPlayer/Robot 0 0 6.4 0.3
