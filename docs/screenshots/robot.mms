# The robot test level (mechmorph --scene RobotTest), a picture walking and one in shooting mode into the
# current folder (run like screens.mms).
wait-scene RobotTest 5
key w down
wait 1.5
key w up
wait 0.5
screenshot RobotPlay.png
click RobotPlayer/RobotControls/FireModeButton
wait 1.2
screenshot RobotShooting.png
