# Played twice with the same seed, this run must write the same log byte for byte.
wait 0.5
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
wait 5
screenshot menu.png
