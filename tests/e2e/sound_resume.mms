# A player who switched the sound off in the main menu (the toggle calls SoundSet) pauses a level, closes
# the pause's interstitial and resumes: the game runs on and stays silent.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call MainMenu VKR_MainMenu SoundSet false
expect-field @GameManager - SoundOn false
# The first ads are asked for when the main menu comes; the test networks take a second to load.
wait 1.1
call @Session - SelectMode war
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
expect-field @Session - audioPaused true
click Canvas/PauseButton
expect-active Canvas/PauseMenu true
expect-field @Session - timeScale 0
wait 3.1
click AdsMediationAd/CloseButton
click Canvas/PauseMenu/ResumeButton
expect-active Canvas/PauseMenu false
expect-field @Session - timeScale 1
expect-field @Session - audioPaused true
wait 1
expect-field @Session - audioPaused true
