# The robot test level: the melee robot walks to a marked point in front of the training dummy, punches
# it, slams it with the stomp button, shoots it in shooting mode, then turns to the landing zone on its
# left, jumps and lands in it, and runs on. The dummy keeps 100000 health, so it never dies; every hit it
# takes is read off its health.
wait-scene RobotTest 5
expect-field WalkTarget ObjectiveTrigger done false
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
expect-field Dummy EnemyHealthManager Health 100000

# Walk: the walk clip's root motion carries the robot along the camera's forward into the marker.
key w down
wait-log "objective reached: WalkTarget" 6
key w up
expect-field WalkTarget ObjectiveTrigger done true
wait 1
expect-field RobotPlayer/Robot ThirdPersonCharacter m_ForwardAmount 0
expect-field RobotPlayer/Robot PlayerController Target null
expect-near RobotPlayer/Robot 0 0 6.1 0.1

# Punch: the attack key held; the punches and kicks reach the dummy 1.5 m in front.
key f down
wait 5
key f up
wait 1
expect-field RobotPlayer/Robot PlayerController Target Dummy
expect-field Dummy EnemyHealthManager Health 99805

# Stomp: the ground slam (a special on the right hand) sends the hand's damage and locks its button.
click RobotPlayer/RobotControls/StompButton
expect-field RobotPlayer/Robot PlayerController chacheIndexforSpecial 1
expect-field RobotPlayer/RobotControls/StompButton Button interactable false
wait 1.5
expect-field Dummy EnemyHealthManager Health 99785

# Shooting mode: gun, crosshair and fire button in; the fire key sends 30 to the dummy and its bullets
# spark on the dummy's face; out again as melee.
click RobotPlayer/RobotControls/FireModeButton
wait 0.5
expect-field RobotPlayer/Robot PlayerController shootingMode true
expect-field RobotPlayer/Robot PlayerController Attack Shoot
expect-field RobotPlayer/Robot ThirdPersonUserControl takeHorizontalInput false
expect-active RobotPlayer/RobotControls/CrossHair true
expect-active RobotPlayer/Robot/Body/UpperBody/Gun true
# The aim ray meets the live dummy: the crosshair shows the prefab's red (1, 0.15, 0.1, 1) as stored floats.
expect-field RobotPlayer/RobotControls/CrossHair Image color [1.0,0.15000000596046448,0.10000000149011612,1.0]
expect-active RobotPlayer/RobotControls/JumpButton false
key f down
wait 0.5
expect-field RobotPlayer/Robot PlayerController groundShooting true
expect-field Dummy EnemyHealthManager Health 99755
# The impact effect sits where the bullets meet the dummy's face (1 m in front of the robot's chest).
expect-near RobotPlayer/Robot/HitSparks 0.6 2.2 7.1 0.3
key f up
wait 0.1
expect-field RobotPlayer/Robot PlayerController groundShooting false
click RobotPlayer/RobotControls/FireModeButton
wait 0.5
expect-field RobotPlayer/Robot PlayerController shootingMode false
expect-field RobotPlayer/Robot PlayerController Attack Melee
expect-active RobotPlayer/RobotControls/CrossHair false
expect-active RobotPlayer/RobotControls/JumpButton true
expect-field Dummy EnemyHealthManager Health 99755

# Turn on the spot to the left, towards the landing zone: Q for three quarters of a second.
key q down
wait 0.75
key q up
wait 0.5
expect-near RobotPlayer/Robot 0 0 6.1 0.1

# Jump: off the ground with the short ground ray while rising, the long one while falling, then down in
# the landing zone with the landing blast.
expect-field LandingZone ObjectiveTrigger done false
key space down
wait 0.1
key space up
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded false
expect-field RobotPlayer/Robot ThirdPersonCharacter m_GroundCheckDistance 0.01
wait 0.4
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded false
expect-field RobotPlayer/Robot ThirdPersonCharacter m_GroundCheckDistance 0.3
wait-log "objective reached: LandingZone" 2
wait 0.5
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
expect-active RobotPlayer/Robot/LandingVolume true
wait 1
expect-active RobotPlayer/Robot/LandingVolume false
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true

# A running jump: standing and walking are one state, so the press lifts the robot in mid-stride.
key w down
wait 1
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
key space down
wait 0.1
key space up
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded false
wait 1.5
key w up
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
expect-no-log "Exception in"
