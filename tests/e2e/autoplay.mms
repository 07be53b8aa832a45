# The bot from a first start, with the seed of the run: it accepts the terms, goes through the menus,
# meets and closes the ads on its way, wins survival level 1 (seed 1) and moves on to bus mode.
wait-log "autoplay: click Canvas/ConsentPanel/AcceptButton" 5
wait-log "autoplay: plays survival level 1" 30
wait-scene GamePlay 10
wait-log "autoplay: survival level 1 won" 600
expect-no-log "autoplay: survival level 1 lost"
wait-log "autoplay: plays bus level 1" 30
expect-no-log "Exception in"
