# A settings file written before the pad's triggers and the dragon's attacks had keys (run.sh writes it:
# Attack on H, the gun on the pad's guide button): its bindings stay, and the newer controls show their
# defaults, with no warning.
wait-scene MainMenu 8
pointer-click Canvas/SettingsButton
expect-text Canvas/SettingsPanel/Attack/Key/Label "H"
expect-text Canvas/SettingsPanel/Gun/Pad/Label "Guide"
expect-text Canvas/SettingsPanel/Stomp/Key/Label "X"
expect-text Canvas/SettingsPanel/Stomp/Pad/Label "Right trigger"
expect-text Canvas/SettingsPanel/Dragon/Pad/Label "Left trigger"
expect-text Canvas/SettingsPanel/Breath/Key/Label "F"
expect-text Canvas/SettingsPanel/Breath/Pad/Label "X"
expect-text Canvas/SettingsPanel/FireBall/Key/Label "G"
expect-text Canvas/SettingsPanel/FireBall/Pad/Label "Y"
expect-text Canvas/SettingsPanel/Music/Value "70"
expect-no-log "the default stays"
expect-no-log "Exception in"
