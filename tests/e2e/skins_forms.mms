# The car and the animal wear the chosen robot's skins (robot 1: a blue and white car, an orange and
# black animal), though both forms start switched off. Survival level 1; the first visit plays the 55 s
# intro first. The pictures are checked by skins_forms.sh.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-active GameUI true
click GameUI/TransformBtn1
wait 2.5
expect-active Car true
screenshot skins-car.png
click GameUI/TransformBtn1
wait 2.05
click GameUI/TransformBtn2
wait 2.05
expect-active Animal true
click Canvas/TutorialScreen/CloseButton
wait 0.5
screenshot skins-animal.png
expect-no-log "Exception in"
