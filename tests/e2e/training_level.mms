# The training level (level 5) of each mode asks for the tutorial and 300 points: the two Continue
# buttons of the tutorial complete one objective and bring up the score, and the level is not won while
# the score is 0 (no result screen, no coins). The first visit plays the 55 s intro first.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5

call @Session - SelectMode survival
call @Session - SelectLevel 5
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 55.1
expect-field @GameManager - Objectives 2
expect-text Canvas/InstructionText "Finish the training"
click Canvas/TutorialPanel/Message1/ContinueButton
wait 3.1
click Canvas/TutorialPanel/Message2/ContinueButton
wait 3.1
expect-field @GameManager - Objectives 1
expect-text Canvas/InstructionText "Score 300 points"
expect-text GameUI/ScoreText "Score: 0/300"
wait 10
expect-active Canvas/LevelComplete false
expect-field @SaveData - Coins 0
expect-field @Session - timeScale 1

call @Session - SelectMode bus
call @Session - LoadScene GamePlay
wait 0.1
expect-field @GameManager - Objectives 2
click Canvas/TutorialPanel/Message1/ContinueButton
wait 3.1
click Canvas/TutorialPanel/Message2/ContinueButton
wait 3.1
expect-field @GameManager - Objectives 1
expect-text Canvas/InstructionText "Score 300 points"
wait 10
expect-active Canvas/LevelComplete false
expect-field @SaveData - Coins 0

call @Session - SelectMode robot
call @Session - LoadScene GamePlay
wait 0.1
expect-field @GameManager - Objectives 2
click Canvas/TutorialPanel/Message1/ContinueButton
wait 3.1
click Canvas/TutorialPanel/Message2/ContinueButton
wait 3.1
expect-field @GameManager - Objectives 1
expect-text Canvas/InstructionText "Score 300 points"
wait 10
expect-active Canvas/LevelComplete false
expect-field @SaveData - Coins 0

call @Session - SelectMode war
call @Session - LoadScene GamePlay
wait 0.1
expect-field @GameManager - Objectives 2
click Canvas/TutorialPanel/Message1/ContinueButton
wait 3.1
click Canvas/TutorialPanel/Message2/ContinueButton
wait 3.1
expect-field @GameManager - Objectives 1
expect-text Canvas/InstructionText "Score 300 points"
wait 10
expect-active Canvas/LevelComplete false
expect-field @SaveData - Coins 0
expect-no-log "Exception in"
