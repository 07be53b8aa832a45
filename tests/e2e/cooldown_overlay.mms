# The cooldown overlays of the robot's ability buttons start empty and grow: the first press of Stomp
# (8 s, ticks of 0.5 s) and of Special (6 s) shows nothing over the button yet, then 1/16 and 1/12.
wait-scene RobotTest 5
click RobotPlayer/RobotControls/StompButton
expect-field RobotPlayer/RobotControls/StompButton Button interactable false
expect-field RobotPlayer/RobotControls/StompButton/Cooldown Image fillAmount 0.0
wait 0.55
expect-field RobotPlayer/RobotControls/StompButton/Cooldown Image fillAmount 0.0625
wait 2
click RobotPlayer/RobotControls/SpecialButton
expect-field RobotPlayer/RobotControls/SpecialButton/Cooldown Image fillAmount 0.0
wait 0.55
expect-field RobotPlayer/RobotControls/SpecialButton/Cooldown Image fillAmount 0.0833333358168602
wait 6
expect-field RobotPlayer/RobotControls/StompButton Button interactable true
expect-field RobotPlayer/RobotControls/SpecialButton Button interactable true
expect-field RobotPlayer/RobotControls/SpecialButton/Cooldown Image fillAmount 0.0
