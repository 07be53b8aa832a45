# A timed war level played to a loss by time: the countdown starts one second below the level's
# four minutes, turns red over the last 15 seconds and ends the level at 00:00; the failure screen shows
# the reason (time is up, with the clock), nothing is paid, and the game freezes with the sound paused.
# Retry starts the level afresh.
# The robot stands still all along; it is healed up front so the waves cannot end the level first.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode war
call @Session - SelectLevel 2
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage -1000000

expect-text Canvas/TimerPanel/TimerText "03:59"
expect-active Canvas/TimerPanel true
expect-text Canvas/InstructionText "Score 150 points"
expect-field LevelController VKR_GameController FinishCount 1
expect-field @GameManager - Objectives 2
expect-active Levels/Level2 true
expect-active Levels/Level2/FinishPoint1 true
expect-active Levels/Level2/FinishPoint2 false
expect-no-log "does not exist"
expect-active SFXController/CountDown false

wait 110
expect-text Canvas/TimerPanel/TimerText "02:09"
expect-active SFXController/CountDown false
wait 115
expect-text Canvas/TimerPanel/TimerText "00:14"
expect-active SFXController/CountDown true

# One objective done: the markers move on, the countdown goes on.
call LevelController VKRDemo TaskComplete
expect-text Canvas/InstructionText "Reach the extraction point"
expect-active Levels/Level2/FinishPoint1 false
expect-active Levels/Level2/FinishPoint2 true

wait 13.9
expect-text Canvas/TimerPanel/TimerText "00:01"
expect-field @GameManager - GameStatus ""
wait 0.2
expect-text Canvas/TimerPanel/TimerText "00:00"
expect-field @GameManager - GameStatus Loose
expect-active SFXController/CountDown false
expect-active SFXController/BGMusic false
expect-field LevelController VKR_GameController TimerPaused true

# The failure screen comes after the loss delay, the freeze 1.25 s after it.
expect-active Canvas/LevelFailed false
wait 2
expect-active Canvas/LevelFailed true
expect-active Canvas/LevelFailed/ReasonPanel true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Time is up"
expect-field Canvas/LevelFailed/ReasonPanel/ReasonIcon Image sprite "textures/ui/IconTime.json"
expect-active Canvas/LevelComplete false
expect-field @Session - timeScale 1
wait 1.3
expect-field @Session - timeScale 0
expect-field @Session - audioPaused true
expect-field @SaveData - Coins 0
expect-field @SaveData - LevelWar 1
expect-text Canvas/TimerPanel/TimerText "00:00"

# Frozen: nothing moves on, however long the player waits.
wait 5
expect-text Canvas/TimerPanel/TimerText "00:00"

click Canvas/LevelFailed/RetryButton
expect-active Canvas/LoadingScreen true
# The same scene loads again at the end of the frame; its first frame follows.
wait 0.1
expect-scene GamePlay
expect-field @GameManager - GameStatus ""
expect-field @Session - timeScale 1
expect-field @Session - audioPaused false
expect-active Canvas/LevelFailed false
expect-active Canvas/LoadingScreen false
expect-text Canvas/TimerPanel/TimerText "03:59"
expect-text Canvas/InstructionText "Score 150 points"
expect-field @GameManager - Objectives 2
expect-field LevelController VKR_GameController FinishCount 1
