# Two war levels won by their objectives: the first, untimed, with 5 coins picked up (an untimed level
# has no time share: its one reward band covers 0 %), the second, timed, with almost all of its
# four minutes to spare. Each win unlocks the next war level, credits 500 + 20 per coin, saves, shows
# the level-complete screen and freezes the game with the sound paused. Next Level moves on; Retry
# starts the level afresh.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode war
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
expect-active Canvas/TimerPanel false
expect-text Canvas/InstructionText "Score 100 points"
expect-field @GameManager - Objectives 1
expect-active Levels/Level1/SupplyCrate true
call @Session - PickUpCoins 5

wait 8
call LevelController VKRDemo TaskComplete
expect-log "Reward # 0-> 250 Coins"
expect-log "Reward # 1-> 1 Other"
expect-field LevelController VKR_GameController TimePerct 0
expect-active Levels/Level1/FinishPoint1 false
expect-active SFXController/BGMusic false
# The unlock is saved at once; the coins come with the screen.
expect-field @SaveData - LevelWar 2
expect-field @SaveData - Coins 0

wait 2.1
expect-active Canvas/LevelComplete true
expect-text Canvas/LevelComplete/RewardText "500"
expect-text Canvas/LevelComplete/BonusText "100"
expect-text Canvas/LevelComplete/TotalText "600"
expect-active Canvas/LevelComplete/Star true
expect-field @SaveData - Coins 600
expect-active Canvas/LevelFailed false
wait 1.3
expect-field @Session - timeScale 0
expect-field @Session - audioPaused true

click Canvas/LevelComplete/NextButton
expect-field @GameManager - CurrentLevel 2
wait 0.1
expect-scene GamePlay
expect-field LevelController VKR_GameController currentLevel 2
expect-active Levels/Level2 true
expect-active Canvas/TimerPanel true
expect-text Canvas/TimerPanel/TimerText "03:59"
expect-text Canvas/InstructionText "Score 150 points"
expect-field @Session - timeScale 1
expect-field @Session - audioPaused false

call LevelController VKRDemo TaskComplete
expect-text Canvas/InstructionText "Reach the extraction point"
expect-active Levels/Level2/FinishPoint2 true
call LevelController VKRDemo TaskComplete
# Won with 239 of 240 seconds left: inside the 40-100 band, not the 0-39 one.
expect-log "Reward # 0-> 300 Coins"
expect-no-log "Reward # 0-> 100 Coins"
wait 1
expect-text Canvas/TimerPanel/TimerText "03:59"
wait 2.3
expect-active Canvas/LevelComplete true
expect-text Canvas/LevelComplete/RewardText "500"
expect-text Canvas/LevelComplete/BonusText "0"
expect-text Canvas/LevelComplete/TotalText "500"
expect-field @SaveData - Coins 1100
expect-field @SaveData - LevelWar 3
expect-field @Session - timeScale 0
expect-field @Session - audioPaused true

click Canvas/LevelComplete/RetryButton
wait 0.1
expect-scene GamePlay
expect-field @GameManager - CurrentLevel 2
expect-field @GameManager - Objectives 2
expect-field LevelController VKR_GameController FinishCount 1
expect-text Canvas/InstructionText "Score 150 points"
expect-active Canvas/LevelComplete false
expect-field @Session - timeScale 1
expect-field @SaveData - Coins 1100
