# The free-coins offer of the main menu: its caption names the coins of the menus' configuration; a
# video watched to the end credits them and saves at once, and the offer is gone for the rest of the
# run, also after coming back to the menu. offer_coins_saved.mms starts the next run.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
expect-text Canvas/CoinsText "0"
expect-active Canvas/OfferPanel false
# The rewarded videos take a few seconds to load.
wait 5
click Canvas/OffersButton
expect-active Canvas/OfferPanel true
expect-text Canvas/OfferPanel/Caption "Watch a video for 250 free coins"
click Canvas/OfferPanel/WatchButton
expect-active AdsMediationAd true
# Closed once the reward is earned (the longest test video runs 8 s).
wait 8.1
click AdsMediationAd/CloseButton
wait-log "Free coins credited: 250" 1
expect-field @GameManager - SessionAd true
expect-field @SaveData - Coins 250
expect-text Canvas/CoinsText "250"
expect-active Canvas/OfferPanel false
expect-active Canvas/OffersButton false

call @Session - LoadScene MainMenu
wait 0.1
expect-scene MainMenu
expect-active Canvas/OffersButton false
expect-active Canvas/OfferPanel false
expect-text Canvas/CoinsText "250"
quit
