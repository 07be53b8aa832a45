# A failing expectation ends the run with status 1 and names its line.
wait 0.1
expect-scene ConscentScene
expect-scene MainMenu
expect-scene NeverReached
