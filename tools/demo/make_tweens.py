#!/usr/bin/env python3
"""Writes assets/scenes/demo_tweens.json, the tween gallery, from the stands below.

Each stand drives one component of the game's tween, widget, effect and crowd folders so it can be
seen working: a Metronome (demo/) raises its steps on a timer and on a click on the stand, and a
step is a call bound in data (a tween's In or Out, a widget's value). The scene file is committed;
run this after changing a stand:
    python3 tools/demo/make_tweens.py
`--check` writes nothing and fails when the committed file differs from what this script makes.
"""
import argparse
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
OUT = os.path.join(ROOT, "assets", "scenes", "demo_tweens.json")

LAYERS = {"8": "Ground", "11": "Player"}
COLUMNS = [-2.6, 0.0, 2.6]
ROWS = [7.8, 4.9, 2.0, -0.9]  # far to near: the far row shows at the top of the portrait view
LABEL_COLOR = [1, 0.95, 0.7, 1]


def mesh(name, shape, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, extra=None, children=None):
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshFilter", "mesh": shape}, {"type": "MeshRenderer", "material": material}]
         + (extra or [])}
    if rotation:
        o["rotation"] = list(rotation)
    if children:
        o["children"] = children
    return o


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def metronome(steps, interval, first=0.6, on_start=None):
    m = {"type": "Metronome", "steps": steps, "interval": interval, "firstStepAt": first}
    if on_start:
        m["onStart"] = on_start
    return m


def tween(kind, **fields):
    d = {"type": kind}
    d.update(fields)
    return d


def stand(name, column, row, label, children, components=None):
    """A plinth with its label in front; children stand on it (the plinth's top is at y 0.3)."""
    return {"name": name, "position": [COLUMNS[column], 0.3, ROWS[row]],
            "components": components or [],
            "children": [mesh("Plinth", "Box", "materials/Purple", scale=(1.7, 0.6, 1.7), extra=[{"type": "BoxCollider"}]),
                         {"name": "Label", "position": [0, 0.45, -1.05],
                          "components": [{"type": "WorldText", "text": label, "fontSize": 0.24,
                                          "color": LABEL_COLOR}]}] + children}


def in_out(path, component):
    return [[call(path, component, "In")], [call(path, component, "Out")]]


# ---------------------------------------------------------------- the 3D stands

def light_stand():
    lamp = "Stand Intensity/Lamp"
    return stand("Stand Intensity", 0, 0, "Light intensity\nTweenIntensity", [
        mesh("Bulb", "Sphere", "materials/White", position=(0, 0.62, 0), scale=(0.4, 0.4, 0.4)),
        {"name": "Lamp", "position": [0, 1.3, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": [1, 0.8, 0.45, 1], "intensity": 0, "range": 3.2},
            tween("TweenIntensity", valueIn=5, valueOut=0, timeIn=0.5, timeOut=0.9, startState=False)]},
    ], [metronome(in_out(lamp, "TweenIntensity"), 1.4)])


def audio_stand():
    box = "Stand Audio/Speaker"
    return stand("Stand Audio", 1, 0, "Sound pitch, volume\nTweenAudioPitch\nTweenAudioVolume", [
        mesh("Speaker", "Box", "materials/Dark", position=(0, 0.75, 0), scale=(0.7, 0.9, 0.5), extra=[
            {"type": "AudioSource", "clip": "audio/music_loop", "loop": True, "volume": 1, "spatialBlend": 0},
            tween("TweenAudioPitch", valueIn=1.5, valueOut=1, timeIn=0.8, timeOut=0.8, startState=False),
            tween("TweenAudioVolume", valueIn=1, valueOut=0.15, timeIn=0.8, timeOut=0.8, startState=True)],
            children=[mesh("Cone", "Cylinder", "materials/Steel", position=(0, 0.12, -0.52), rotation=(90, 0, 0),
                           scale=(0.6, 0.08, 0.47)),
                      mesh("Tweeter", "Cylinder", "materials/Steel", position=(0, -0.3, -0.52), rotation=(90, 0, 0),
                           scale=(0.25, 0.08, 0.2))]),
    ], [metronome([[call(box, "TweenAudioPitch", "In")], [call(box, "TweenAudioPitch", "Out")],
                   [call(box, "TweenAudioVolume", "Out")], [call(box, "TweenAudioVolume", "In")]], 2.0,
                  on_start=[call(box, "AudioSource", "Play")])])


def grading_stand():
    grade = "Stand Grading/Grade"
    blocks = [mesh("Red", "Box", "materials/Red", position=(-0.45, 0.6, 0), scale=(0.4, 0.6, 0.4)),
              mesh("Green", "Box", "materials/Green", position=(0, 0.7, 0), scale=(0.4, 0.8, 0.4)),
              mesh("Blue", "Box", "materials/Blue", position=(0.45, 0.6, 0), scale=(0.4, 0.6, 0.4))]
    return stand("Stand Grading", 2, 0, "Post weight\nTweenPPVWeight", blocks + [
        {"name": "Grade", "components": [
            {"type": "PostProcessVolume", "profile": "demo/Noir", "weight": 0},
            tween("TweenPPVWeight", valueIn=1, valueOut=0, timeIn=0.8, timeOut=0.8, startState=False)]},
    # The whole view changes, so the grade is in for one beat in three.
    ], [metronome(in_out(grade, "TweenPPVWeight") + [[]], 2.0, first=2.5)])


def material_stand():
    return stand("Stand Material", 0, 1, "Material swap\nTweenMaterial", [
        mesh("Cube", "Box", "materials/Blue", position=(0, 0.75, 0), scale=(0.8, 0.8, 0.8), rotation=(0, 30, 0),
             extra=[{"type": "TweenMaterial", "valueIn": "materials/Orange", "valueOut": "materials/Blue",
                     "startState": False}]),
    ], [metronome([[call("Stand Material/Cube", "TweenMaterial", "Switch")]], 1.2)])


def property_block_stand():
    cube = "Stand Block/Tinted"
    return stand("Stand Block", 1, 1, "Property block\nTweenMPB", [
        mesh("Tinted", "Box", "materials/White", position=(-0.38, 0.65, 0), scale=(0.6, 0.6, 0.6), extra=[
            tween("TweenMPB", valueType="Color", valueName="_Color", valueIn=[1, 0.25, 0.2, 1],
                  valueOut=[0.2, 0.55, 1, 1], timeIn=0.8, timeOut=0.8, startState=False)]),
        mesh("Plain", "Box", "materials/White", position=(0.42, 0.55, 0), scale=(0.4, 0.4, 0.4)),
    ], [metronome(in_out(cube, "TweenMPB"), 1.4)])


def outline_stand():
    figure = "Stand Outline/Figure"
    return stand("Stand Outline", 2, 1, "Outline width\nTweenOutline-\nWidth", [
        {"template": "models/Humanoid", "name": "Figure", "position": [0, 0.3, 0], "rotation": [0, 180, 0],
         "scale": [0.55, 0.55, 0.55], "components": [
             {"type": "Outline", "enabled": False, "outlineWidth": 0, "outlineColor": [1, 0.85, 0.1, 1]},
             tween("TweenOutlineWidth", valueIn=9, valueOut=0, timeIn=0.4, timeOut=0.6, startState=False)]},
    ], [metronome(in_out(figure, "TweenOutlineWidth"), 1.4)])


def particle_stand():
    fountain = "Stand Particles/Fountain"
    return stand("Stand Particles", 0, 2, "Emission\nTweenParticle-\nEmission", [
        {"name": "Fountain", "position": [0, 0.35, 0], "rotation": [-90, 0, 0], "components": [
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "startLifetime": 1.1,
             "startSpeed": 3.2, "startSize": 0.22, "startColor": "#8FD8FFFF", "gravityModifier": 0.55,
             "maxParticles": 200, "emission": {"rateOverTime": 45},
             "shape": {"shapeType": "Cone", "angle": 14, "radius": 0.08},
             "colorOverLifetime": {"enabled": True, "start": [1, 1, 1, 1], "end": [0.5, 0.8, 1, 0]}},
            tween("TweenParticleEmission", valueIn=1, valueOut=0, timeIn=0.3, timeOut=0.3, startState=True)]},
    ], [metronome([[call(fountain, "TweenParticleEmission", "Out")],
                   [call(fountain, "TweenParticleEmission", "In")]], 1.6)])


def curve(*keys):
    """Keys (time, value); tangents follow the straight line to each neighbour."""
    out = []
    for i, (t, v) in enumerate(keys):
        def slope(a, b):
            return (b[1] - a[1]) / (b[0] - a[0])
        into = slope(keys[i - 1], keys[i]) if i > 0 else 0.0
        out_ = slope(keys[i], keys[i + 1]) if i + 1 < len(keys) else 0.0
        out.append({"time": t, "value": v, "inTangent": round(into, 4), "outTangent": round(out_, 4)})
    return {"keys": out}


def curves_stand():
    return stand("Stand Curves", 1, 2, "Effect curves\nFXRotationCurve\nFXScaleCurve\nFXIntensityCurve", [
        {"name": "Spin", "position": [0, 0.85, 0], "components": [
            {"type": "FXRotationCurve", "y": True, "loop": True, "duration": 3, "curve": curve((0, 0), (1, 360))},
            {"type": "FXScaleCurve", "loop": True, "duration": 1.2,
             "curve": curve((0, 0.8), (0.5, 1.25), (1, 0.8))}],
         "children": [mesh("Gem", "Box", "materials/Diamond", rotation=(45, 0, 45), scale=(0.45, 0.45, 0.45))]},
        {"name": "Glow", "position": [0, 1.6, -0.2], "components": [
            {"type": "Light", "lightType": "Point", "color": [0.45, 0.85, 1, 1], "intensity": 2.5, "range": 2.6},
            {"type": "FXIntensityCurve", "loop": True, "duration": 0.9,
             "curve": curve((0, 0.2), (0.5, 1.0), (1, 0.2))}]},
    ])


def rotation_stand():
    arm = "Stand Rotation/Arm"
    return stand("Stand Rotation", 2, 2, "Barrier arm\nTweenRotation", [
        mesh("Post", "Box", "materials/Steel", position=(-0.6, 0.65, 0), scale=(0.16, 0.7, 0.16)),
        {"name": "Arm", "position": [-0.6, 0.95, 0], "components": [
            tween("TweenRotation", valueIn=[0, 0, 75], valueOut=[0, 0, 0], timeIn=0.7, timeOut=0.7,
                  x=False, y=False, startState=False)],
         "children": [mesh("Bar", "Box", "materials/Red", position=(0.65, 0, 0), scale=(1.3, 0.1, 0.1))]},
    ], [metronome(in_out(arm, "TweenRotation"), 1.5)])


def active_stand():
    sign = "Stand Active/Sign"
    return stand("Stand Active", 0, 3, "On and off\nTweenActive", [
        mesh("Sign", "Sphere", "materials/Yellow", position=(0, 0.75, 0), scale=(0.6, 0.6, 0.6),
             extra=[{"type": "TweenActive", "timeIn": 0.3, "timeOut": 0.3}]),
    ], [metronome([[call(sign, "TweenActive", "Out")], [call(sign, "TweenActive", "In")]], 1.2)])


def trigger_stand():
    """A ball on layer Player runs through a gate's trigger: the relay lights the gate's lamp and
    lets the figure on the next stand join (its Player marker is switched on, so it runs)."""
    gate = "Stand Trigger/Gate"
    runner = "Stand Trigger/Runner"
    figure = "Stand Player/Figure"
    enter = [call(gate + "/Lamp", "TweenMaterial", "In"), call(figure, "ComponentSwitch", "Enable")]
    leave = [call(gate + "/Lamp", "TweenMaterial", "Out")]
    return stand("Stand Trigger", 1, 3, "Trigger relay\nColliderTrigger-\nEventReceiver", [
        {"name": "Gate", "position": [0, 0.3, 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.55, 0], "size": [0.8, 0.9, 0.9]},
            {"type": "ColliderTriggerEventReceiver", "layerMask": ["Player"],
             "onTriggerEnter": enter, "onTriggerExit": leave}],
         "children": [mesh("PostL", "Box", "materials/Steel", position=(0, 0.5, -0.45), scale=(0.1, 1.0, 0.1)),
                      mesh("PostR", "Box", "materials/Steel", position=(0, 0.5, 0.45), scale=(0.1, 1.0, 0.1)),
                      mesh("Lintel", "Box", "materials/Steel", position=(0, 1.03, 0), scale=(0.14, 0.08, 1.0)),
                      mesh("Lamp", "Box", "materials/Red", position=(0, 1.17, 0), scale=(0.3, 0.2, 0.6), extra=[
                          {"type": "TweenMaterial", "valueIn": "materials/Green", "valueOut": "materials/Red",
                           "startState": False}])]},
        mesh("Runner", "Sphere", "materials/Yellow", position=(-0.65, 0.55, 0), scale=(0.4, 0.4, 0.4), extra=[
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "SphereCollider", "radius": 0.5},
            tween("TweenPosition", valueIn=[0.65, 0.55, 0], valueOut=[-0.65, 0.55, 0], timeIn=0.9, timeOut=0.9,
                  easeIn="InOutSine", easeOut="InOutSine")]) | {"layer": "Player"},
    # Out and back, then the figure leaves the crowd again and stands until the next run.
    ], [metronome([[call(runner, "TweenPosition", "In")], [call(runner, "TweenPosition", "Out")],
                   [call(figure, "AnimatorBool", "Off"), call(figure, "ComponentSwitch", "Disable")]], 1.5,
                  first=0.8)])


def player_stand():
    figure = "Stand Player/Figure"
    return stand("Stand Player", 2, 3, "Joins the crowd\nPlayer\nFXCharacter", [
        {"template": "models/Humanoid", "name": "Figure", "position": [0, 0.3, 0], "rotation": [0, 90, 0],
         "scale": [0.7, 0.7, 0.7], "components": [
             {"type": "Animator", "bools": {"isMove": False, "isOnGround": True}},
             {"type": "CharacterPose"},
             {"type": "FXCharacter", "animator": figure},
             {"type": "Player", "enabled": False},
             {"type": "ComponentSwitch", "component": "Player"},
             {"type": "AnimatorBool", "animator": figure, "parameter": "isMove"}]},
    ])


# ---------------------------------------------------------------- the screen's widgets

def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(name, value, pos, size, font=40, align="MiddleCenter", color="#FFFFFFFF", anchor=(0.5, 0.5)):
    return {"name": name, "components": [
        rect(anchor, anchor, (0.5, 0.5), pos, size),
        {"type": "Text", "text": value, "fontSize": font, "alignment": align, "color": color,
         "raycastTarget": False, "outlineWidth": 3, "outlineColor": "#161C33FF"}]}


def fill(name, color, inset=0):
    return {"name": name, "components": [rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset, -inset)),
                                         {"type": "Image", "color": color, "raycastTarget": False,
                                          "cornerRadius": 999}]}


def cell(name, x, y, label, widget):
    """A cell of the widget panel: the widget and its label under it."""
    return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, y), (500, 190))],
            "children": [widget, text("Label", label, (0, -58), (500, 76), font=30, color="#FFF2B3FF")]}


def health_bar():
    path = "HUD/Widgets/Health/Bar"
    return {"name": "Bar", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (20, 36), (380, 44)),
        {"type": "Slider", "fillRect": path + "/Fill", "interactable": False, "value": 1},
        {"type": "UIHealthBar", "marker": path + "/Marker", "sliderWhite": path + "/White"},
        metronome([[call(path, "UIHealthBar", "Value", v)] for v in (0.7, 0.4, 0.1, 1.0)], 1.2)],
        "children": [
            fill("Back", "#141414E6"),
            {"name": "White", "components": [
                rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                {"type": "CanvasGroup", "alpha": 0},
                {"type": "Slider", "fillRect": path + "/White/Fill", "interactable": False, "value": 1},
                tween("TweenAlpha", valueIn=0, valueOut=1, timeIn=0.6, timeOut=0.6, easeIn="InCubic")],
             "children": [fill("Fill", "#FFFFFFFF", 8)]},
            fill("Fill", "#4CE06AFF", 8),
            {"name": "Marker", "components": [
                rect((0, 0.5), (0, 0.5), (1, 0.5), (-10, 0), (44, 44)),
                {"type": "Image", "color": "#FF4A4AFF", "raycastTarget": False, "cornerRadius": 999},
                tween("TweenScale", valueIn=[1, 1, 1], valueOut=[1.7, 1.7, 1], timeIn=0.35, timeOut=0.35, z=False),
                tween("TweenColor", valueIn=[1, 0.29, 0.29, 1], valueOut=[1, 1, 1, 1], timeIn=0.35, timeOut=0.35)],
             "children": [text("Plus", "+", (0, 0), (44, 44), font=44)]}]}


def life_counter():
    path = "HUD/Widgets/Lives/Counter"
    return {"name": "Counter", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 36), (240, 96)),
        {"type": "Image", "color": "#101830A8", "raycastTarget": False, "cornerRadius": 48},
        {"type": "UILifeCounter", "text": path + "/Count", "icon": path + "/Heart", "count": 3},
        metronome([[call(path, "UILifeCounter", "Count", v)] for v in (2, 1, 3)], 1.3)],
        "children": [
            {"name": "Heart", "components": [
                rect((0, 0.5), (0, 0.5), (0.5, 0.5), (52, 0), (76, 76)),
                {"type": "Image", "color": "#FF4A6AFF", "raycastTarget": False, "cornerRadius": 999},
                tween("TweenScale", valueIn=[1, 1, 1], valueOut=[1.6, 1.6, 1], timeIn=0.35, timeOut=0.35, z=False)],
             "children": [text("Mark", "♥", (0, 2), (76, 76), font=52)]},
            text("Count", "3", (40, 0), (120, 90), font=68, align="MiddleLeft")]}


def size_panel():
    return {"name": "Panel", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0.5), (-190, 36), (120, 64)),
        {"type": "Image", "color": "#3FB6FFFF", "raycastTarget": False, "cornerRadius": 32},
        tween("TweenSize", valueIn=[380, 64], valueOut=[120, 64], timeIn=0.6, timeOut=0.6, startState=False),
        metronome(in_out("HUD/Widgets/Size/Panel", "TweenSize"), 1.4)]}


def fading_image():
    return {"name": "Badge", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 36), (96, 96)),
        {"type": "Image", "color": "#FFD23FFF", "raycastTarget": False, "cornerRadius": 999},
        {"type": "FXAlphaCurve", "loop": True, "duration": 1.6, "curve": curve((0, 0), (0.5, 1), (1, 0))}],
        "children": [{"template": "ui/icons/Star", "name": "Star", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (70, 70))]}]}


def hud():
    title = [text("Title", "Tween gallery", (0, -60), (1000, 84), font=64, anchor=(0.5, 1)),
             text("Hint", "Every stand runs by itself; click one to step it now.", (0, -130), (1000, 50),
                  font=34, anchor=(0.5, 1))]
    widgets = {"name": "Widgets", "components": [
        rect((0, 0), (1, 0), (0.5, 0), (0, 40), (-60, 440)),
        {"type": "Image", "color": "#0A0F2099", "raycastTarget": False, "cornerRadius": 40}],
        "children": [cell("Health", -250, 100, "Health bar\nUIHealthBar", health_bar()),
                     cell("Lives", 250, 100, "Lives\nUILifeCounter", life_counter()),
                     cell("Size", -250, -110, "Size\nTweenSize", size_panel()),
                     cell("Fade", 250, -110, "Fade curve\nFXAlphaCurve", fading_image())]}
    return {"name": "HUD", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": "Expand"}],
        "children": title + [widgets]}


def scene():
    objects = [
        {"name": "Scene Settings", "components": [
            {"type": "RenderSettings", "shadowStrength": 0.5, "skyTopColor": [0.05, 0.06, 0.12, 1],
             "skyHorizonColor": [0.18, 0.2, 0.3, 1], "skyBottomColor": [0.05, 0.05, 0.08, 1],
             "ambientLight": [0.33, 0.35, 0.43, 1]}]},
        {"name": "Sun", "rotation": [55, -20, 0], "components": [
            {"type": "Light", "intensity": 0.9, "color": [1, 0.97, 0.9, 1]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12.2, -7.6], "rotation": [54, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 300}, {"type": "AudioListener"}]},
        mesh("Floor", "Box", "materials/Dark", position=(0, -0.1, 3.6), scale=(8.4, 0.2, 12),
             extra=[{"type": "BoxCollider"}]) | {"layer": "Ground"},
        light_stand(), audio_stand(), grading_stand(),
        material_stand(), property_block_stand(), outline_stand(),
        particle_stand(), curves_stand(), rotation_stand(),
        active_stand(), trigger_stand(), player_stand(),
        hud(),
    ]
    return {"settings": {"gravity": [0, -9.81, 0], "fixedStep": 0.02, "layers": LAYERS}, "objects": objects}


def scene_text():
    return json.dumps(scene(), indent=1, ensure_ascii=False) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes the tween gallery's scene file.")
    parser.add_argument("--check", action="store_true", help="compare with the committed file; write nothing")
    args = parser.parse_args()
    text_out = scene_text()
    if args.check:
        try:
            with open(OUT, "rb") as f:
                committed = f.read()
        except OSError as e:
            sys.exit("make_tweens: %s: %s" % (os.path.normpath(OUT), e.strerror))
        if committed != text_out.encode("utf-8"):
            sys.exit("make_tweens: %s differs from what tools/demo/make_tweens.py makes; run it and commit"
                     % os.path.normpath(OUT))
        print("make_tweens:", os.path.normpath(OUT), "is up to date")
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text_out)
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
