# In a real window (under a virtual display): the consent screen takes a real click path, the main
# menu opens and a picture of it is written.
wait 0.2
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 10
wait 0.5
screenshot windowed-main-menu.png
