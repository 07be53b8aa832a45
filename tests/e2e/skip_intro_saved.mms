# After a skipped fly-over the level starts at once: the fly-over counted as seen.
wait 0.1
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
wait 0.1
expect-active CutScene false
expect-active GameUI true
