# Survival level 1 fought to a win (the bot plays, seed 1): the kills reach the score target, the level
# is won, level 2 is unlocked and the coins are paid, all saved at once.
wait-log "autoplay: plays survival level 1" 30
wait-log "autoplay: survival level 1 won" 600
wait 3
expect-field @SaveData - Level 2
expect-field @SaveData - Coins 1100
quit
