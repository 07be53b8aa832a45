# The robot's health bar takes the colour of its health: green when full, amber at half, red when nearly
# empty; each hit flashes red along the screen's edges for a moment (with a knock). The colours are the
# bar's green (0.24, 0.86, 0.4), amber (1, 0.72, 0.1) and red (0.92, 0.16, 0.12) as stored floats.
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
call @Session - SelectMode survival
call @Session - SelectLevel 1
call @Session - LoadScene GamePlay
wait-scene GamePlay 1
click CutScene/Caption/SkipButton
wait 0.05
expect-field Robots/RobotPlayer1/Robot HealthManager playerHealth 1000
expect-field GameUI/RobotControls1/HealthBar Image color [0.23999999463558197,0.8600000143051147,0.4000000059604645,1.0]
expect-active GameUI/RobotControls1/DamageFlash false

# Half.
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 500
expect-active GameUI/RobotControls1/DamageFlash true
wait 0.05
expect-field GameUI/RobotControls1/HealthBar Image color [1.0,0.7200000286102295,0.10000000149011612,1.0]
wait 0.35
expect-active GameUI/RobotControls1/DamageFlash false

# 15 % left.
call Robots/RobotPlayer1/Robot HealthManager ApplyDamage 350
wait 0.05
expect-field GameUI/RobotControls1/HealthBar Image color [0.9200000166893005,0.1599999964237213,0.11999999731779099,1.0]
