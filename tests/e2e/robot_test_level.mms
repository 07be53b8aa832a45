# The robot test level: the melee robot walks to a marked point beside the training dummy, punches it,
# slams it with the stomp button, shoots it in shooting mode, then jumps and lands further on.
# The dummy keeps 100000 health, so it never dies; every hit it takes is read off its health.
wait-scene RobotTest 5
expect-field WalkTarget ObjectiveTrigger done false
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
expect-field Dummy EnemyHealthManager Health 100000

# Walk: the walk clip's root motion carries the robot along the camera's forward into the marker.
axis Vertical 1
wait-log "objective reached: WalkTarget" 6
axis Vertical 0
expect-field WalkTarget ObjectiveTrigger done true
wait 1
expect-field RobotPlayer/Robot ThirdPersonCharacter m_ForwardAmount 0
expect-field RobotPlayer/Robot PlayerController Target null

# Punch: the attack button held; the right-hand punches (20 each) reach the dummy at the robot's side;
# with the default seed the drawn combination lands three of them.
button FireBullets down
wait 5
button FireBullets up
wait 1
expect-field RobotPlayer/Robot PlayerController Target Dummy
expect-field Dummy EnemyHealthManager Health 99940

# Stomp: the ground slam (a special on the right hand) sends the hand's 20 and locks its button.
click RobotPlayer/RobotControls/StompButton
expect-field RobotPlayer/Robot PlayerController chacheIndexforSpecial 1
wait 1.5
expect-field Dummy EnemyHealthManager Health 99920

# Shooting mode: gun, crosshair and fire button in; one press sends 30 to the dummy; out again as melee.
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
button FireBullets down
click RobotPlayer/RobotControls/FireBulletButton
wait 0.5
expect-field RobotPlayer/Robot PlayerController groundShooting true
expect-field Dummy EnemyHealthManager Health 99890
button FireBullets up
wait 0.1
expect-field RobotPlayer/Robot PlayerController groundShooting false
click RobotPlayer/RobotControls/FireModeButton
wait 0.5
expect-field RobotPlayer/Robot PlayerController shootingMode false
expect-field RobotPlayer/Robot PlayerController Attack Melee
expect-active RobotPlayer/RobotControls/CrossHair false
expect-active RobotPlayer/RobotControls/JumpButton true
expect-field Dummy EnemyHealthManager Health 99890

# Jump: off the ground with the short ground ray while rising, the long one while falling, then down in
# the landing zone with the landing blast.
expect-field LandingZone ObjectiveTrigger done false
button Jump down
wait 0.1
button Jump up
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
axis Vertical 1
wait 1
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
button Jump down
wait 0.1
button Jump up
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded false
wait 1.5
axis Vertical 0
expect-field RobotPlayer/Robot ThirdPersonCharacter m_IsGrounded true
expect-no-log "Exception in"
