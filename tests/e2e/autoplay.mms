# The bot from a first start, with the seed of the run: it accepts the terms, goes through the menus,
# meets and closes the ads on its way, and wins level 1 of each mode in turn (seed 1): survival, bus,
# robot, war.
wait-log "autoplay: click Canvas/ConsentPanel/AcceptButton" 5
wait-log "autoplay: plays survival level 1" 30
wait-scene GamePlay 10
wait-log "autoplay: survival level 1 won" 600
expect-no-log "autoplay: survival level 1 lost"
wait-log "autoplay: bus level 1 won" 600
wait-log "autoplay: robot level 1 won" 600
wait-log "autoplay: war level 1 won" 600
expect-no-log " lost after "
expect-no-log "Exception in"
