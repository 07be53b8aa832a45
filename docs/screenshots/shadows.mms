# The town at dusk, the sun low and the shadows long, a picture into the current folder (run like
# screens.mms): GamePlayShadows.png.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 8
wait 1.6
click Canvas/PlayButton
wait-scene LevelSelection 2
wait 3.4
click AdsMediationAd/CloseButton
wait 0.1
click Canvas/ModePanel/SurvivalButton
wait 0.1
click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 3
wait 0.5
click Canvas/PlayButton
wait 0.1
click Canvas/SkyPanel/Sky1
wait 0.2
click AdqCaller/PromotionScreen/Content/Picture/CloseButton
wait-scene GamePlay 8
wait 58
screenshot GamePlayShadows.png
