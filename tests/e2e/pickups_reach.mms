# Drops of dead enemies hang 2 m above the spot where the enemy fell, above the roof of the car and the
# back of the animal: both forms still pick them up by driving or walking through. Survival level 1
# with the car, then level 2 with the animal; robot 1. The first visit plays the 55 s intro first.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI true

# The car, at 400 of 1000 health, drives ahead through a health pack and a coin hung at drop height.
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 600
click GameUI/TransformBtn1
wait 2.05
expect-active Car true
expect-field Car HealthManager playerHealth 400
place Levels/Level1/HealthPack1 0 2.2 12
place Levels/Level1/Coin1 0 2.2 18
axis Vertical 1
wait 5
axis Vertical 0
wait 2
expect-field Car HealthManager playerHealth 700
expect-field @GameManager - coinsCount 5

# Level 2 (no intro the second time), the animal, at 400 of 1000 health, walks through both.
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait 1
expect-active GameUI true
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 600
click GameUI/TransformBtn2
wait 2.05
expect-active Animal true
click Canvas/TutorialScreen/CloseButton
expect-field Animal HealthManager playerHealth 400
place Animal 40 0.05 -30 0
wait 0.5
place Levels/Level2/HealthPack1 40 2.2 -27.5
place Levels/Level2/Coin1 40 2.2 -26
axis Vertical 1
wait 4
axis Vertical 0
wait 1
expect-field Animal HealthManager playerHealth 700
expect-field @GameManager - coinsCount 1
expect-no-log "Exception in"
