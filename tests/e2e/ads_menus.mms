# The in-house promotion on the menu screens: each menu screen carries the cross-promotion strip, which
# starts its list again whenever the screen opens, and the promotion icon, shown where its screen's
# sequence enables it (main menu and level selection, not robot selection). Nothing is loaded before the
# main menu asks for it: a player who goes straight on from the main menu finds no test network ready
# and meets the in-house promotion instead.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
expect-active Canvas/PromotionIcon true
expect-active Canvas/CrossPromotion true
# Before its first game the strip shows no empty banner.
expect-active Canvas/CrossPromotion/Banner false

click Canvas/PlayButton
wait-scene LevelSelection 1
expect-log "Time to Show CP"
expect-no-log "Showing Ad of Sequence"
expect-active AdqCaller/PromotionScreen true
click AdqCaller/PromotionScreen/Content/Picture/CloseButton
expect-active AdqCaller/PromotionScreen false
expect-active Canvas/PromotionIcon true
expect-active Canvas/CrossPromotion true
wait 1.05
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"
wait 5
expect-text Canvas/CrossPromotion/Banner/Name "Harbor Rush"

click Canvas/BackButton
wait-scene MainMenu 1
expect-active Canvas/PromotionIcon true
wait 1.05
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"

# Back from the main menu, level selection's entry interstitial comes again; TestNetworkA has loaded.
click Canvas/PlayButton
wait-scene LevelSelection 1
expect-log "Showing Ad of Sequence with Scene Name : LevelSelection and Ad Network is : TestNetworkA"
wait 3.1
click AdsMediationAd/CloseButton
click Canvas/ModePanel/WarButton
click Canvas/LevelPanel/Content/1
wait-scene PlayerSelection 2
expect-active Canvas/PromotionIcon false
expect-active Canvas/CrossPromotion true
wait 1.05
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"
