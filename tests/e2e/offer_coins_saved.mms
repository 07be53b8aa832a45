# The run after offer_coins.mms: the offer's coins were saved, and a new run makes the offer again.
wait-scene SplashScreen 0.05
wait-log "Game Load Successful --> " 1
expect-no-log "Save file modification detected"
expect-field @SaveData - Coins 250
wait-scene MainMenu 5
expect-text Canvas/CoinsText "250"
expect-active Canvas/OffersButton true
click Canvas/OffersButton
expect-active Canvas/OfferPanel true
