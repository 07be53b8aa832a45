# Ads as a player meets them, each screen on the sequence labelled for it: the sequencer starts with the
# splash screen once consent is given, the level-selection entry shows a test network's ad, robot
# selection's loading sequence begins with none and shows the promotion screen (time stands still until
# it is closed; that sequence has no banner), the pause button shows the gameplay sequence's ad over the
# paused game, a second visit of the splash screen keeps the one sequencer, and the ads test scene's
# cross-promotion strip cycles through its list.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene SplashScreen 0.1
expect-active AdqCaller true
expect-active AdqCaller/PromotionScreen false
wait-scene MainMenu 5
expect-active AdqCaller/PromotionScreen false
expect-no-log "Time to Show CP"
expect-no-log "Showing Ad of Sequence"

# Level selection's entry interstitial: TestNetworkA, first of its sequence, has loaded since the main
# menu asked for it.
wait 1.1
click Canvas/PlayButton
wait-scene LevelSelection 1
expect-log "Showing Ad of Sequence with Scene Name : LevelSelection and Ad Network is : TestNetworkA"
expect-active AdsMediationAd true
expect-text AdsMediationAd/Title "Test ad — TestNetworkA"
expect-text AdsMediationAd/Kind "Interstitial"
expect-text AdsMediationAd/Countdown "Close in 3"
expect-field AdsMediationAd/CloseButton Button interactable false
wait 3.1
expect-text AdsMediationAd/Countdown ""
expect-field AdsMediationAd/CloseButton Button interactable true
click AdsMediationAd/CloseButton
expect-active AdsMediationAd false
expect-field @Session - timeScale 1
expect-field @GameManager - inLevel true

# Robot selection's loading sequence starts with none: the promotion screen shows, the banners go and
# scaled time stops: the 3-second wait before loading does not run while it is up.
click Canvas/ModePanel/WarButton
click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 2
click Canvas/PlayButton
click Canvas/SkyPanel/Sky1
expect-log "Time to Show CP"
expect-no-log "Showing Ad of Sequence with Scene Name : Loading"
expect-active AdqCaller/PromotionScreen true
expect-field @Session - timeScale 0
expect-active Canvas/LoadingScreen true
wait 5
expect-scene PlayerSelection
expect-field @Session - timeScale 0
expect-active AdqCaller/PromotionScreen true

# Closing it restores play and asks for the sequence's banner, which the loading sequence does not have.
click AdqCaller/PromotionScreen/Content/Picture/CloseButton
expect-active AdqCaller/PromotionScreen false
expect-field @Session - timeScale 1
expect-log "Loading & Showing Banner with Scene Name : Loading and Ad Network : None"
wait 2.8
expect-scene PlayerSelection
wait-scene GamePlay 1

# The pause button: TestNetworkA has loaded again; its ad comes over the pause menu and closing it
# leaves the game paused until Resume.
wait 1
click Canvas/PauseButton
expect-log "Showing Ad of Sequence with Scene Name : Gameplay and Ad Network is : TestNetworkA"
expect-field @Session - timeScale 0
expect-active Canvas/PauseMenu true
expect-text AdsMediationAd/Title "Test ad — TestNetworkA"
wait 3.1
click AdsMediationAd/CloseButton
expect-active AdsMediationAd false
expect-field @Session - timeScale 0
click Canvas/PauseMenu/ResumeButton
expect-field @Session - timeScale 1

# A second visit of the splash screen: its copy of the sequencer removes itself, the first one stays
# with its promotion screen and goes on serving the game.
call @Session - LoadScene SplashScreen
wait-scene SplashScreen 1
wait-scene MainMenu 5
expect-active AdqCaller/PromotionScreen false

# The ads test scene (its own copy of the sequencer removes itself too): the cross-promotion strip
# shows the first game 1 s after the scene starts, then the next one every 5 s, in a cycle.
call @Session - LoadScene Testing
wait-scene Testing 1
expect-text Canvas/CrossPromotion/Banner/Name ""
wait 0.9
expect-text Canvas/CrossPromotion/Banner/Name ""
wait 0.2
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"
wait 4.7
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"
wait 0.2
expect-text Canvas/CrossPromotion/Banner/Name "Harbor Rush"
wait 5
expect-text Canvas/CrossPromotion/Banner/Name "Ember Trail"
wait 5
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"

# Its sequence 4 starts with none: the promotion screen of the first sequencer, whatever is ready.
call Canvas/SequenceDropdown Dropdown SetValue 4
expect-log "Loading Ad of Sequence with Scene Name : Loading and Ad Network is : None"
click Canvas/ShowAdsButton
expect-active AdqCaller/PromotionScreen true
expect-field @Session - timeScale 0
click AdqCaller/PromotionScreen/Content/Picture/CloseButton
expect-active AdqCaller/PromotionScreen false
expect-field @Session - timeScale 1
