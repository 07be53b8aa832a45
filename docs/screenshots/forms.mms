# The player's forms in level 6, a picture of each into the current folder (run like screens.mms):
# the robot turning into the car, the car, the animal's first-time tutorial, the animal, the dragon
# close by and riding it.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 6
call @Session - SelectMode survival
call @Session - SelectLevel 6
call @Session - LoadScene GamePlay
wait-scene GamePlay 2
wait 55.1
wait 1
click GameUI/TransformBtn1
wait 0.8
screenshot GamePlayTransforming.png
wait 1.5
screenshot GamePlayCar.png
click GameUI/TransformBtn1
wait 2.05
click GameUI/TransformBtn2
wait 2.05
screenshot GamePlayAnimalTutorial.png
click Canvas/TutorialScreen/CloseButton
wait 0.5
screenshot GamePlayAnimal.png
click GameUI/TransformBtn2
wait 2.05
place Robots/RobotPlayer1/Robot 58 0.05 -30
wait 0.5
screenshot GamePlayDragonNear.png
click Levels/Level6/Dragon/DragonControls/RideButton
axis Horizontal 1
wait 1.5
axis Horizontal 0
wait 0.5
screenshot GamePlayDragon.png
