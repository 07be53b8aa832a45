# First visit of a level: the fly-over plays with a Skip button on it. Skip ends it at once as if it had
# run to its end: the level's controls show, the waves start, and the fly-over counts as seen (the next
# visit starts at once, skip_intro_saved.mms).
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
expect-active CutScene true
expect-active CutScene/Caption/SkipButton true
expect-active GameUI false
expect-text GameUI/ScoreText "Score: 0/0"
wait 5
expect-active CutScene true
click CutScene/Caption/SkipButton
expect-active CutScene false
expect-active GameUI true
expect-active Robots/RobotPlayer1/CameraRig true
# The waves start as after the whole fly-over: the score line shows the level's target.
expect-text GameUI/ScoreText "Score: 0/100"
# The fly-over's own end, 55 s after it began, changes nothing any more.
wait 55
expect-active CutScene false
expect-active GameUI true
expect-no-log "Exception in"
