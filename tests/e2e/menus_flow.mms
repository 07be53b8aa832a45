# Through the menus as a player: from the main menu to level selection (a mode and a level), to robot
# selection (a robot bought with the coins of the seeded save, a sky) and into the gameplay scene, with
# the choices in GameManager and the purchase in the save record on the way; the ads on the way are
# closed as a player closes them.
wait-scene MainMenu 5
expect-text Canvas/CoinsText "1250"
expect-field @GameManager - inLevel false
expect-field @GameManager - SeesionOver true
expect-active Canvas/ExitDialogue false
expect-active Canvas/StorePanel false
# The first ads are asked for when the main menu comes; the test networks take a second to load.
wait 1.1
click Canvas/PlayButton
wait-scene LevelSelection 1
expect-field @GameManager - inLevel true
expect-active Canvas/LoadingScreen false
# The entry interstitial covers the screen; the player closes it once its countdown has run out.
expect-text AdsMediationAd/Title "Test ad — TestNetworkA"
wait 3.1
click AdsMediationAd/CloseButton
expect-active AdsMediationAd false
click Canvas/ModePanel/SurvivalButton
expect-field @GameManager - survivalMode true
expect-field @GameManager - warMode false
click Canvas/ModePanel/WarButton
expect-field @GameManager - survivalMode false
expect-field @GameManager - warMode true
click Canvas/LevelPanel/Content/1
expect-field @GameManager - CurrentLevel 1
expect-active Canvas/LoadingScreen true
wait-scene PlayerSelection 2
expect-text Canvas/CoinsText "1250"
expect-active Canvas/PrevButton false
expect-active Canvas/BuyButton false
click Canvas/NextButton
expect-active Canvas/PrevButton true
expect-text Canvas/BuyButton/Price "500"
click Canvas/BuyButton
expect-field @SaveData - Coins 750
expect-text Canvas/CoinsText "750"
expect-active Canvas/BuyButton false
click Canvas/PlayButton
expect-field @GameManager - CurrentPlayer 1
expect-active Canvas/SkyPanel true
expect-active Players false
click Canvas/SkyPanel/Sky2
expect-field @GameManager - SkyIndex 2
expect-active Canvas/LoadingScreen true
# Nothing of the loading sequence is ready: the promotion screen holds the load until it is closed.
expect-active AdqCaller/PromotionScreen true
wait 4
expect-scene PlayerSelection
click AdqCaller/PromotionScreen/Content/Picture/CloseButton
wait-scene GamePlay 6
expect-field @GameManager - CurrentLevel 1
expect-field @GameManager - CurrentPlayer 1
expect-field @GameManager - warMode true
