# After settings_screen.mms: the next start reads what the player left on the settings screen.
wait-scene MainMenu 5
pointer-click Canvas/SettingsButton
expect-text Canvas/SettingsPanel/Music/Value "80"
expect-text Canvas/SettingsPanel/Effects/Value "90"
expect-text Canvas/SettingsPanel/InvertLook/Switch/Label "On"
expect-text Canvas/SettingsPanel/Shadows/Switch/Label "Low"
expect-text Canvas/SettingsPanel/Multisampling/Value "4x"
expect-text Canvas/SettingsPanel/RenderScale/Value "90%"
expect-text Canvas/SettingsPanel/Forward/Key/Label "I"
expect-text Canvas/SettingsPanel/Jump/Key/Label "J"
expect-text Canvas/SettingsPanel/Back/Key/Label "S"
pointer-click Canvas/SettingsPanel/CloseButton
