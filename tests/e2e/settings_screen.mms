# The settings screen from the main menu, every control with a mouse click or a key as a player gives them:
# the volumes, the camera, the window and the drawing quality, and the key and pad bindings with a
# refused conflict and a reset. What is left changed is checked after a restart (settings_saved.mms).
wait 0.1
click Canvas/ConsentPanel/AcceptButton
wait-scene MainMenu 5
expect-active Canvas/SettingsPanel false
pointer-click Canvas/SettingsButton
expect-active Canvas/SettingsPanel true
expect-text Canvas/SettingsPanel/Music/Value "100"
expect-text Canvas/SettingsPanel/Jump/Key/Label "Space"
expect-text Canvas/SettingsPanel/Jump/Pad/Label "A"
expect-text Canvas/SettingsPanel/Forward/Key/Label "W"

# Volumes: down twice and up once, never past 0..100; heard at once.
pointer-click Canvas/SettingsPanel/Music/Down
pointer-click Canvas/SettingsPanel/Music/Down
pointer-click Canvas/SettingsPanel/Music/Down
pointer-click Canvas/SettingsPanel/Music/Up
expect-text Canvas/SettingsPanel/Music/Value "80"
expect-field Canvas/SettingsPanel/Music/Bar Slider value 80
expect-field Canvas/SettingsPanel SettingsMenu message "Music volume 80"
pointer-click Canvas/SettingsPanel/Effects/Up
expect-text Canvas/SettingsPanel/Effects/Value "100"
pointer-click Canvas/SettingsPanel/Effects/Down
expect-text Canvas/SettingsPanel/Effects/Value "90"

# The camera, the window and the drawing quality.
pointer-click Canvas/SettingsPanel/Sensitivity/Up
expect-text Canvas/SettingsPanel/Sensitivity/Value "110%"
pointer-click Canvas/SettingsPanel/InvertLook/Switch
expect-text Canvas/SettingsPanel/InvertLook/Switch/Label "On"
pointer-click Canvas/SettingsPanel/FullScreen/Switch
pointer-click Canvas/SettingsPanel/FullScreen/Switch
expect-text Canvas/SettingsPanel/FullScreen/Switch/Label "Off"
pointer-click Canvas/SettingsPanel/WindowSize/Up
expect-text Canvas/SettingsPanel/WindowSize/Value "1366 x 768"
expect-field Canvas/SettingsPanel SettingsMenu message "Window size 1366 x 768 from the next start"
pointer-click Canvas/SettingsPanel/WindowSize/Down
pointer-click Canvas/SettingsPanel/WindowSize/Down
expect-text Canvas/SettingsPanel/WindowSize/Value "1280 x 720"
pointer-click Canvas/SettingsPanel/Shadows/Switch
expect-text Canvas/SettingsPanel/Shadows/Switch/Label "Off"
expect-field Canvas/SettingsPanel SettingsMenu message "Shadows Off"
# The shadows' switch steps Off, Low, High and round again; it is left at Low for the next start.
pointer-click Canvas/SettingsPanel/Shadows/Switch
expect-text Canvas/SettingsPanel/Shadows/Switch/Label "Low"
expect-field Canvas/SettingsPanel SettingsMenu message "Shadows Low"
pointer-click Canvas/SettingsPanel/Shadows/Switch
expect-text Canvas/SettingsPanel/Shadows/Switch/Label "High"
pointer-click Canvas/SettingsPanel/Shadows/Switch
pointer-click Canvas/SettingsPanel/Shadows/Switch
expect-text Canvas/SettingsPanel/Shadows/Switch/Label "Low"
pointer-click Canvas/SettingsPanel/Multisampling/Up
pointer-click Canvas/SettingsPanel/Multisampling/Up
expect-text Canvas/SettingsPanel/Multisampling/Value "4x"
pointer-click Canvas/SettingsPanel/RenderScale/Up
expect-text Canvas/SettingsPanel/RenderScale/Value "100%"
pointer-click Canvas/SettingsPanel/RenderScale/Down
expect-text Canvas/SettingsPanel/RenderScale/Value "90%"

# A key binding: the button waits for the next key.
pointer-click Canvas/SettingsPanel/Jump/Key
expect-text Canvas/SettingsPanel/Jump/Key/Label "Press..."
wait 0.1
key j down
wait 0.1
key j up
expect-text Canvas/SettingsPanel/Jump/Key/Label "J"
expect-field Canvas/SettingsPanel SettingsMenu message "Jump: J"

# A key another action has is refused, and says why.
pointer-click Canvas/SettingsPanel/Forward/Key
wait 0.1
key s down
wait 0.1
key s up
expect-text Canvas/SettingsPanel/Forward/Key/Label "W"
expect-text Canvas/SettingsPanel/Message "S is already used for Walk back: not changed"

# Escape cancels a wait and leaves the panel open; the next Escape closes it.
pointer-click Canvas/SettingsPanel/Back/Key
wait 0.1
key escape down
wait 0.1
key escape up
expect-active Canvas/SettingsPanel true
expect-text Canvas/SettingsPanel/Back/Key/Label "S"
expect-text Canvas/SettingsPanel/Message "Nothing changed"

# A gamepad button for Attack, then the reset brings every binding back.
pointer-click Canvas/SettingsPanel/Attack/Pad
wait 0.1
key "gamepad guide" down
wait 0.1
key "gamepad guide" up
expect-text Canvas/SettingsPanel/Attack/Pad/Label "Guide"
pointer-click Canvas/SettingsPanel/ResetButton
expect-text Canvas/SettingsPanel/Attack/Pad/Label "X"
expect-text Canvas/SettingsPanel/Jump/Key/Label "Space"
expect-text Canvas/SettingsPanel/Message "The controls are back to their defaults"

# Kept for the next start: Forward on I, and Jump on J.
pointer-click Canvas/SettingsPanel/Forward/Key
wait 0.1
key i down
wait 0.1
key i up
pointer-click Canvas/SettingsPanel/Jump/Key
wait 0.1
key j down
wait 0.1
key j up
expect-text Canvas/SettingsPanel/Forward/Key/Label "I"
pointer-click Canvas/SettingsPanel/CloseButton
expect-active Canvas/SettingsPanel false
