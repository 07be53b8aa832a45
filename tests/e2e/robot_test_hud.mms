# What the robot test level shows: the health bar is a filled image that shrinks with the robot's
# health, and bullets fired at the dummy in front spark where they meet its face.
wait-scene RobotTest 5
expect-field RobotPlayer/RobotControls/HealthBar Image imageType Filled
call RobotPlayer/Robot HealthManager ApplyDamage 250
expect-field RobotPlayer/RobotControls/HealthBar Image fillAmount 0.75
key w down
wait-log "objective reached: WalkTarget" 6
key w up
wait 1
click RobotPlayer/RobotControls/FireModeButton
wait 1.2
key f down
wait 0.5
key f up
# The spark effect moved from the robot to the dummy's face, 1 m in front of the robot's chest.
expect-near RobotPlayer/Robot/HitSparks 0.6 2.2 7.1 0.3
