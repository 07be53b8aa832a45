# Nobody accepts the consent panel, so the main menu never comes: the wait times out.
wait-scene MainMenu 2
