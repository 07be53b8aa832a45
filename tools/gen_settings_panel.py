#!/usr/bin/env python3
"""Writes the settings screen's panel, prefabs/menus/SettingsPanel.json, that the main menu and the
pause menu place on their canvases: rows for the volumes, the window, the drawing quality and the camera
on the left, the rebindable controls on the right, then the reset, the message line and the close
button. The SettingsMenu component on the panel finds its rows by these names and wires their buttons.
Run from the repository root:

    python3 tools/gen_settings_panel.py

The output is committed; the game loads the file, never this script."""
import json
import os

OUT = "content/prefabs/menus/SettingsPanel.json"
UI = 5

PANEL = "#1b2631"
CAPTION = "#f5b041"
BUTTON = "#2e86c1"
SWITCH = "#566573"
BAR = "#566573"
FILL = "#f4d03f"
TEXT = "#ffffff"
VALUE = "#d6eaf8"
MESSAGE = "#f5b041"
ROUNDED = "textures/ui/Rounded.json"  # the menus' rounded face (tools/make_render_textures.py)
# Tints of a button's face as the other menus use them: pointed at, pressed, switched off.
PRESS_COLORS = {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.93, 0.93, 0.93, 1],
                "pressedColor": [0.68, 0.68, 0.68, 1], "disabledColor": [0.42, 0.45, 0.5, 0.7]}

# Left column: (object name, label, kind); right column: (action name, label) as the game's bindings
# list them (platform/input/Bindings.cpp).
SETTINGS = [
    ("Music", "Music volume", "slider"),
    ("Effects", "Effects volume", "slider"),
    ("Sensitivity", "Camera sensitivity", "slider"),
    ("InvertLook", "Invert look", "switch"),
    ("FullScreen", "Full screen", "switch"),
    ("WindowSize", "Window size", "choice"),
    ("Shadows", "Shadows", "switch"),
    ("Multisampling", "Multisampling", "choice"),
    ("RenderScale", "Render scale", "choice"),
]
ACTIONS = [
    ("Forward", "Walk forward"), ("Back", "Walk back"), ("Left", "Steer left"), ("Right", "Steer right"),
    ("TurnLeft", "Turn left"), ("TurnRight", "Turn right"), ("Jump", "Jump"), ("Attack", "Attack / fire"),
    ("CarForm", "Car / robot"), ("AnimalForm", "Animal / robot"), ("Gun", "Gun on / off"), ("Special", "Special attack"),
    ("Stomp", "Stomp"), ("Dragon", "Ride / land dragon"), ("Breath", "Dragon breath"), ("FireBall", "Dragon fire ball"),
]
# The controls' rows are packed closer than the settings' rows, so every one fits above the buttons.
BIND_TOP, BIND_STEP, BIND_HEIGHT = 212, 30, 27

ids = [0]


def rect(x, y, w, h):
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(name, value, x, y, w, h, size=24, color=TEXT, align="MiddleLeft", bold=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        t["bold"] = True
    return {"name": name, "layer": UI, "components": [rect(x, y, w, h), t]}


def button(name, label, x, y, w, h, color=BUTTON, size=24):
    ids[0] += 1
    image = "img%d" % ids[0]
    return {"name": name, "layer": UI,
            "components": [rect(x, y, w, h),
                           {"type": "Image", "id": image, "color": color, "sprite": ROUNDED, "imageType": "Sliced"},
                           {"type": "Button", "targetGraphic": "#" + image, "colors": PRESS_COLORS}],
            "children": [{"name": "Label", "layer": UI,
                          "components": [stretch(), {"type": "Text", "text": label, "fontSize": size, "bold": True,
                                                     "alignment": "MiddleCenter", "color": TEXT,
                                                     "raycastTarget": False}]}]}


def setting_row(name, label, kind, y):
    # A slider row's bar takes a press or a drag (SliderDrag); its value snaps to the row's steps.
    children = [text("Label", label, -440, 0, 250, 44)]
    if kind == "slider":
        ids[0] += 1
        fill = "fill%d" % ids[0]
        children += [
            button("Down", "-", -275, 0, 48, 44),
            {"name": "Bar", "layer": UI,
             "components": [rect(-150, 0, 180, 24), {"type": "Image", "color": BAR},
                            {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True,
                             "fillRect": "#" + fill},
                            {"type": "SliderDrag"}],
             "children": [{"name": "Fill", "id": fill, "layer": UI,
                           "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]},
                                          {"type": "Image", "color": FILL, "raycastTarget": False}]}]},
            text("Value", "", -10, 0, 70, 44, color=VALUE, align="MiddleCenter"),
            button("Up", "+", 55, 0, 48, 44),
        ]
    elif kind == "switch":
        children.append(button("Switch", "Off", -150, 0, 160, 44, color=SWITCH))
    else:
        children += [
            button("Down", "<", -275, 0, 48, 44),
            text("Value", "", -110, 0, 250, 44, color=VALUE, align="MiddleCenter"),
            button("Up", ">", 55, 0, 48, 44),
        ]
    return {"name": name, "layer": UI, "components": [rect(0, y, 0, 0)], "children": children}


def binding_row(name, label, y):
    return {"name": name, "layer": UI, "components": [rect(0, y, 0, 0)],
            "children": [text("Label", label, 195, 0, 190, BIND_HEIGHT, size=20),
                         button("Key", "", 370, 0, 150, BIND_HEIGHT, size=18),
                         button("Pad", "", 530, 0, 150, BIND_HEIGHT, size=18)]}


def panel():
    children = [text("Caption", "Settings", 0, 300, 800, 64, size=44, color=CAPTION, align="MiddleCenter", bold=True)]
    for i, (name, label, kind) in enumerate(SETTINGS):
        children.append(setting_row(name, label, kind, 232 - 52 * i))
    children.append(text("KeyboardHeader", "Keyboard", 370, 246, 150, 34, size=22, color=CAPTION, align="MiddleCenter"))
    children.append(text("GamepadHeader", "Gamepad", 530, 246, 150, 34, size=22, color=CAPTION, align="MiddleCenter"))
    for i, (name, label) in enumerate(ACTIONS):
        children.append(binding_row(name, label, BIND_TOP - BIND_STEP * i))
    children.append(button("ResetButton", "Reset controls", 450, -282, 300, 46))
    children.append(text("Message", "", 0, -326, 1200, 34, size=22, color=MESSAGE, align="MiddleCenter"))
    children.append(button("CloseButton", "Close", 0, -282, 240, 46))
    return {"name": "SettingsPanel", "layer": UI, "active": False,
            "components": [stretch(), {"type": "Image", "color": PANEL}, {"type": "PanelSwitch"},
                           {"type": "SettingsMenu"}],
            "children": children}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump({"object": panel()}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
