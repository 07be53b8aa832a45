# The player's forms in a level: robot -> car, a drive, back to the robot, the animal and its fire
# breath, back again; a coin and a health pack picked up; then the robot walks into a pond and the
# level is lost. The first visit plays the 55 s intro first; the robot is robot 1 (the default choice).
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
expect-active Robots/RobotPlayer1/Robot true
expect-active Robots/RobotPlayer0/Robot false
expect-active GameUI false
expect-near Robots/RobotPlayer1/Robot -6 0 -30 0.2
wait 55.1
expect-active GameUI true
expect-field FormSwitch Transformation RobotPlayer true

# Robot -> car: two seconds of the transformation model, then the car 1.2 above its spot.
click GameUI/TransformBtn1
expect-field FormSwitch Transformation CarPlayer true
expect-active Robots/RobotPlayer1/Robot false
expect-active Car false
expect-active RobotToCar true
wait 2.05
expect-active Car true
expect-active RobotToCar false
expect-active GameUI/TransformBtn2 false
axis Vertical 1
wait 4
axis Vertical 0
wait 2
# Straight ahead from the start lies the level's coin trail: the car picks up all five.
expect-field @GameManager - coinsCount 5
expect-no-log "Exception in"
# ... and back: the robot stands where the car stopped.
click GameUI/TransformBtn1
wait 2.05
expect-active Robots/RobotPlayer1/Robot true
expect-active Car false
expect-active GameUI/TransformBtn2 true

# Robot -> animal; the tutorial screen comes the first time.
click GameUI/TransformBtn2
wait 2.05
expect-active Animal true
expect-field FormSwitch Transformation AnimalPlayer true
expect-active Canvas/TutorialScreen true
click Canvas/TutorialScreen/CloseButton
expect-active Canvas/TutorialScreen false
click GameUI/AnimalControls/FireButton
wait 1.5
expect-active Animal/Mouth/FireVolume true
click GameUI/TransformBtn2
wait 2.05
expect-active Robots/RobotPlayer1/Robot true
expect-active Animal false
expect-field FormSwitch Transformation RobotPlayer true

# A health pack after a hit: 600 of 1000 -> 800.
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 400
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 600
place Robots/RobotPlayer1/Robot 6.208 0.05 -7.447
wait 0.2
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 800

# Water loses the level at once.
expect-field @GameManager - GameStatus ""
place Robots/RobotPlayer1/Robot -112 0.05 112
wait 0.2
expect-field @GameManager - GameStatus Loose
wait 2.2
expect-active Canvas/LevelFailed true
