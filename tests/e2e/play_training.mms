# The training level (survival level 5, unlocked by the seeded save) with the mouse and the keyboard only:
# the tutorial's two messages are read and closed with Continue, which does not win the level: its
# 300 points are still to make. Then the waves win.
wait-scene MainMenu 8
pointer-click Canvas/PlayButton
wait-scene LevelSelection 2
# The entry interstitial: no network's ad is ready this early, so the in-house promotion covers the
# level list until the player closes it.
expect-active AdqCaller/PromotionScreen true
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
pointer-click Canvas/ModePanel/SurvivalButton
pointer-click Canvas/LevelPanel/Content/5
wait-scene PlayerSelection 3
# The robot the game starts with, under a night sky.
pointer-click Canvas/PlayButton
pointer-click Canvas/SkyPanel/Sky2
# The promotion shown while the level loads holds the load until it is closed.
wait 0.5
pointer-click AdqCaller/PromotionScreen/Content/Picture/CloseButton
wait-scene GamePlay 6
expect-text Canvas/InstructionText "Finish the training"
# The first visit plays the fly-over of the town; the controls come after it.
expect-active GameUI false
wait 55.1
expect-active GameUI true
expect-text GameUI/ScoreText "Score: 0/300"
# The tutorial's two messages, each closed with Continue.
expect-text Canvas/TutorialPanel/Message1/Text "Welcome, pilot. Press Continue to start the training."
pointer-click Canvas/TutorialPanel/Message1/ContinueButton
expect-active Canvas/TutorialPanel false
# The next message comes a few seconds later.
wait 3.1
expect-active Canvas/TutorialPanel/Message2 true
pointer-click Canvas/TutorialPanel/Message2/ContinueButton
expect-active Canvas/TutorialPanel false
# Reading the tutorial is one objective; the score is the next.
wait 3.1
expect-text Canvas/InstructionText "Score 300 points"
# With no point scored the level goes on.
wait 12
expect-active Canvas/LevelComplete false
expect-text GameUI/ScoreText "Score: 0/300"
# The robot stands still from here: the waves find it and shoot until its health runs out.
wait 1000
expect-active Canvas/LevelFailed true
expect-text Canvas/LevelFailed/ReasonPanel/ReasonText "Your robot was destroyed"
expect-active Canvas/LevelComplete false
pointer-click Canvas/LevelFailed/MenuButton
wait-scene MainMenu 5
