# Walks a new player through every screen and takes a picture of each into the current folder:
#   cd docs/screenshots && ../../build/ci/app/mechmorph --headless --script screens.mms --data-dir $(mktemp -d)
# (add --window-size 2340x1080 for the phone-shaped pictures).
wait 0.1
screenshot ConscentScene.png
click Canvas/ConsentPanel/AcceptButton
wait-scene SplashScreen 1
wait 0.5
screenshot SplashScreen.png
wait-scene MainMenu 6
wait 0.5
screenshot MainMenu.png
click Canvas/StoreButton
wait 0.2
screenshot CoinStore.png
click Canvas/StorePanel/CloseButton
# The level selection's entry ad has loaded a second after the menu asked for it.
wait 1.1
click Canvas/PlayButton
wait-scene LevelSelection 2
wait 0.3
screenshot AdTest.png
wait 3.1
click AdsMediationAd/CloseButton
wait 0.1
screenshot LevelSelectionNoMode.png
click Canvas/ModePanel/SurvivalButton
wait 0.1
screenshot LevelSelection.png

click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 3
# The cross-promotion strip shows its first game a second after the screen opens.
wait 1.1
screenshot PlayerSelection.png
click Canvas/NextButton
wait 0.3
screenshot PlayerSelectionBuy.png
click Canvas/PrevButton
click Canvas/PlayButton
wait 0.1
screenshot PlayerSelectionSky.png
click Canvas/SkyPanel/Sky0
wait 0.2
screenshot Promotion.png
click AdqCaller/PromotionScreen/Content/Picture/CloseButton

wait-scene GamePlay 8
wait 3
screenshot GamePlayIntro.png
wait 53
wait 2
screenshot GamePlayRobot.png
click Canvas/PauseButton
# The pause button shows an ad over the paused game first.
wait 3.1
click AdsMediationAd/CloseButton
wait 0.1
screenshot PauseMenu.png
click Canvas/PauseMenu/ResumeButton
call Robots/RobotPlayer0/Robot HealthManager ApplyDamage 500
wait 0.1
screenshot GamePlayHit.png
call Robots/RobotPlayer0/Robot HealthManager ApplyDamage 350
wait 0.5
screenshot GamePlayLowHealth.png
call LevelController VKRDemo TaskComplete
wait 3.5
screenshot LevelComplete.png
click Canvas/LevelComplete/RetryButton
wait-scene GamePlay 2
wait 1
call Robots/RobotPlayer0/Robot HealthManager ApplyDamage 1000000
wait 3.5
screenshot LevelFailed.png
