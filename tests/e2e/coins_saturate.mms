# A player with the largest balance (a re-signed save of 2147483647 coins) wins survival level 1 (the
# bot plays, seed 1): the win's 1000 coins and more do not wrap the balance, it stays at 2147483647 and
# is saved so. coins_saturate_saved.mms finds it on the next start.
wait-log "Game Load Successful --> " 5
expect-field @SaveData - Coins 2147483647
wait-log "autoplay: plays survival level 1" 30
wait-log "autoplay: survival level 1 won" 600
wait 3
expect-field @SaveData - Level 2
expect-field @SaveData - Coins 2147483647
quit
