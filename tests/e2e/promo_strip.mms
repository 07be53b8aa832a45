# The cross-promotion strip of robot selection shows nothing until its first game is there (a second
# after the screen starts), then that game's banner and name.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene PlayerSelection
wait-scene PlayerSelection 2
wait 0.5
expect-active Canvas/CrossPromotion true
expect-active Canvas/CrossPromotion/Banner false
expect-active Canvas/CrossPromotion/Frame false
wait 0.6
expect-active Canvas/CrossPromotion/Banner true
expect-active Canvas/CrossPromotion/Frame false
expect-text Canvas/CrossPromotion/Banner/Name "Sky Courier"
