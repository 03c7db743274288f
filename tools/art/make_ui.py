#!/usr/bin/env python3
"""Writes the game screen's art: the drawn icons and the HUD's and pages' widgets.
    python3 tools/art/make_ui.py
Icons are vector shapes (the engine's ShapeIcon paints them at whatever size they are shown) in a
unit box, (0, 0) bottom-left. Written as templates under assets/resources/ui/ (icons/ and the
widgets the screen places), and the success page's panel inside assets/resources/UIGame.json.
Colours and text styles are kept here so that every label reads the same way: light text with a
dark outline (contrast well above 4.5:1) over sky, track or panel alike.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
RES = os.path.join(ROOT, "assets", "resources")
UI = os.path.join(RES, "ui")

INK = "#161C33FF"        # outlines and shadows
PANEL = "#1F2B52F0"      # page panels
PANEL_EDGE = "#FFFFFF38"
CARD = "#2D3D6CFF"
PILL = "#101830A8"       # HUD backdrops over the world
YELLOW = "#FFD23FFF"
GREEN = "#37C26AFF"
GREEN_EDGE = "#1D7A40FF"
BLUE = "#3E8BFFFF"
BLUE_EDGE = "#2154B0FF"
ORANGE = "#FF8F2BFF"
ORANGE_EDGE = "#B0520EFF"
WHITE = "#FFFFFFFF"
GOLD = "#FFD23FFF"
GOLD_DARK = "#E09A12FF"
SILVER = "#DCE3EEFF"
SILVER_DARK = "#8C97AAFF"


# --- shapes ---------------------------------------------------------------------------------

def circle(c, r, color=WHITE):
    return {"kind": "Circle", "a": list(c), "radius": r, "color": color}


def ring(c, r, w, color=WHITE):
    return {"kind": "Ring", "a": list(c), "radius": r, "width": w, "color": color}


def box(c, half, r=0.0, color=WHITE, angle=0.0):
    return {"kind": "Box", "a": list(c), "b": list(half), "radius": r, "angle": angle, "color": color}


def seg(a, b, w, color=WHITE):
    return {"kind": "Segment", "a": list(a), "b": list(b), "width": w, "color": color}


def poly(points, color=WHITE):
    return {"kind": "Polygon", "points": [list(p) for p in points], "color": color}


def star(c, r, inner, color=WHITE):
    return {"kind": "Star", "a": list(c), "radius": r, "width": inner, "sides": 5, "color": color}


def arc(c, r, w, a0, a1, color=WHITE):
    return {"kind": "Arc", "a": list(c), "radius": r, "width": w, "b": [a0, a1], "color": color}


def cut(shape):
    shape = dict(shape)
    shape["cut"] = True
    return shape


def r3(v):
    return [round(x, 4) for x in v]


def replay_icon():
    a0, a1, r, c = 70.0, 340.0, 0.27, (0.5, 0.5)
    t = math.radians(a0)
    p = (c[0] + r * math.cos(t), c[1] + r * math.sin(t))
    radial = (math.cos(t), math.sin(t))
    back = (math.sin(t), -math.cos(t))  # clockwise along the ring, the way the arrow points
    tip = (p[0] + back[0] * 0.17, p[1] + back[1] * 0.17)
    wing = 0.15
    return [arc(c, r, 0.11, a0, a1),
            poly([r3(tip), r3((p[0] + radial[0] * wing, p[1] + radial[1] * wing)),
                  r3((p[0] - radial[0] * wing, p[1] - radial[1] * wing))])]


def gear_icon():
    shapes = [circle((0.5, 0.5), 0.3)]
    for k in range(8):
        t = math.radians(k * 45)
        shapes.append(box((0.5 + 0.34 * math.cos(t), 0.5 + 0.34 * math.sin(t)), (0.085, 0.075), 0.025,
                          angle=k * 45))
    shapes.append(cut(circle((0.5, 0.5), 0.12)))
    return shapes


ICONS = {
    "Pause": [box((0.35, 0.5), (0.085, 0.27), 0.05), box((0.65, 0.5), (0.085, 0.27), 0.05)],
    "Gear": gear_icon(),
    "Play": [poly([(0.34, 0.24), (0.34, 0.76), (0.78, 0.5)])],
    "Replay": replay_icon(),
    "Coin": [circle((0.5, 0.5), 0.47, GOLD_DARK), circle((0.5, 0.53), 0.41, GOLD),
             ring((0.5, 0.53), 0.31, 0.045, GOLD_DARK), box((0.5, 0.53), (0.065, 0.17), 0.05, GOLD_DARK),
             circle((0.34, 0.7), 0.06, "#FFF4C2FF")],
    "Handcuffs": [ring((0.29, 0.34), 0.17, 0.085, SILVER), ring((0.71, 0.34), 0.17, 0.085, SILVER),
                  box((0.29, 0.55), (0.075, 0.05), 0.02, SILVER_DARK), box((0.71, 0.55), (0.075, 0.05), 0.02, SILVER_DARK),
                  seg((0.32, 0.6), (0.42, 0.72), 0.05, SILVER), seg((0.68, 0.6), (0.58, 0.72), 0.05, SILVER),
                  ring((0.46, 0.76), 0.055, 0.035, SILVER), ring((0.54, 0.76), 0.055, 0.035, SILVER)],
    "Star": [star((0.5, 0.47), 0.5, 0.23, INK), star((0.5, 0.47), 0.41, 0.19)],
    "Shirt": [poly([(0.29, 0.1), (0.71, 0.1), (0.71, 0.52), (0.81, 0.47), (0.95, 0.68), (0.66, 0.88),
                    (0.58, 0.88), (0.5, 0.79), (0.42, 0.88), (0.34, 0.88), (0.05, 0.68), (0.19, 0.47),
                    (0.29, 0.52)])],
    "Bag": [box((0.5, 0.4), (0.33, 0.28), 0.07), arc((0.5, 0.66), 0.15, 0.075, 0, 180),
            cut(circle((0.36, 0.56), 0.035)), cut(circle((0.64, 0.56), 0.035))],
    "Back": [seg((0.28, 0.5), (0.76, 0.5), 0.13), seg((0.28, 0.5), (0.5, 0.72), 0.13),
             seg((0.28, 0.5), (0.5, 0.28), 0.13)],
    "Check": [seg((0.24, 0.52), (0.42, 0.32), 0.14), seg((0.42, 0.32), (0.78, 0.72), 0.14)],
    "Touch": [ring((0.5, 0.5), 0.42, 0.05, "#FFFFFFC0"), ring((0.5, 0.5), 0.3, 0.04, "#FFFFFF80"),
              circle((0.5, 0.5), 0.17)],
    "Speaker": [box((0.27, 0.5), (0.1, 0.12), 0.02), poly([(0.27, 0.38), (0.53, 0.18), (0.53, 0.82), (0.27, 0.62)]),
                arc((0.55, 0.5), 0.17, 0.06, -50, 50), arc((0.55, 0.5), 0.3, 0.06, -50, 50)],
    "Vibrate": [box((0.5, 0.5), (0.17, 0.3), 0.06), cut(box((0.5, 0.52), (0.115, 0.22), 0.02)),
                seg((0.17, 0.36), (0.17, 0.64), 0.06), seg((0.83, 0.36), (0.83, 0.64), 0.06),
                seg((0.06, 0.42), (0.06, 0.58), 0.05), seg((0.94, 0.42), (0.94, 0.58), 0.05)],
    "Sparkle": [star((0.42, 0.44), 0.34, 0.1), star((0.76, 0.76), 0.17, 0.05)],
}


# --- widgets --------------------------------------------------------------------------------

def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rt((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1))


def image(color, radius=0, border=0, border_color=INK, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if radius:
        c["cornerRadius"] = radius
    if border:
        c["borderWidth"] = border
        c["borderColor"] = border_color
    return c


def text(s, size, color=WHITE, align="MiddleCenter", outline=None, shadow=True, fit=False):
    """fit: a number that can outgrow its rect (a saved total) is drawn smaller instead of spilling."""
    outline = outline if outline is not None else max(3.0, round(size / 12.0, 1))
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False,
         "outlineWidth": outline, "outlineColor": INK}
    if fit:
        c["shrinkToFit"] = True
    if shadow:
        c["shadowOffset"] = [0, -round(size / 14.0, 1)]
        c["shadowColor"] = "#0A0F2080"
    return c


def node(name, components, children=()):
    n = {"name": name, "components": components}
    if children:
        n["children"] = list(children)
    return n


def icon(name, shape, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), color=None, extra=()):
    comps = [rt(pos, size, anchor, pivot)]
    if color:
        comps.append({"type": "ShapeIcon", "color": color})
    comps += list(extra)
    return {"template": "ui/icons/" + shape, "name": name, "components": comps}


def press_scale(target):
    """The pressed state: the button sinks to 90 % while held and springs back on release."""
    tween = {"type": "TweenScale", "valueIn": [0.9, 0.9, 1], "valueOut": [1, 1, 1], "timeIn": 0.06,
             "timeOut": 0.14, "z": False, "easeOut": "OutBack", "ignoreTimeScale": True}
    call = lambda m: [{"target": target, "component": "TweenScale", "method": m}]
    return tween, {"PointerDown": call("In"), "PointerUp": call("Out"), "PointerExit": call("Out")}


def button(name, path, pos, size, fill, edge, label=None, shape=None, font=64, click_haptic="LightImpact",
           button_type="UIButton", radius=None, extra_button=None, label_name="Label", icon_size=None):
    tween, events = press_scale(path)
    btn = {"type": button_type, "audioClick": "audio/data/ui_click", "hapticType": click_haptic}
    btn.update(events)
    btn.update(extra_button or {})
    r = radius if radius is not None else min(size) * 0.3
    children = []
    if shape and label:
        s = icon_size or size[1] * 0.55
        children.append(icon("Icon", shape, (40 + s / 2, 0), (s, s), (0, 0.5)))
        children.append(node(label_name, [rt(((40 + s + 10) / 2, 0), (-(40 + s + 10), 0), (0, 0), (0.5, 0.5), (1, 1)),
                                          text(label, font)]))
    elif shape:
        s = icon_size or min(size) * 0.56
        children.append(icon("Icon", shape, (0, 0), (s, s)))
    elif label:
        children.append(node(label_name, [stretch(), text(label, font)]))
    return node(name, [rt(pos, size), image(fill, r, 6, edge, raycast=True), btn, tween], children)


def template(root):
    return {"template": root}


def write(name, data):
    path = os.path.join(UI, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def icon_templates():
    for name, shapes in ICONS.items():
        write("icons/" + name, template(node(name, [stretch(), {"type": "ShapeIcon", "raycastTarget": False,
                                                                  "shapes": shapes}])))


def round_button(name, shape, anchor, pivot, pos):
    """A round HUD button: white disc with a dark rim, the icon in ink."""
    tween, events = press_scale(name)
    btn = {"type": "UIButton", "audioClick": "audio/data/ui_click", "hapticType": "LightImpact"}
    btn.update(events)
    return template(node(name, [rt(pos, (128, 128), anchor, pivot), image("#FFFFFFF2", 64, 7, INK, True), btn, tween],
                         [icon("Icon", shape, (0, 0), (76, 76), color=INK)]))


def counter(name, shape, component, anchor, pivot, pos):
    """A HUD count on a dark pill: the icon on a disc at the left, the number beside it."""
    pulse_up = {"type": "TweenScale", "valueIn": [1.35, 1.35, 1], "valueOut": [1, 1, 1], "timeIn": 0.12,
                "timeOut": 0.12, "z": False, "triggerOutWhenInComplete": True}
    pulse_down = dict(pulse_up, valueIn=[0.7, 0.7, 1])
    return template(node(name, [rt(pos, (270, 104), anchor, pivot), image(PILL, 52, 4, "#FFFFFF30"),
                                {"type": "UICounter", "icon": name + "/Icon", "text": name + "/Count"},
                                {"type": component}],
                         [node("Icon", [rt((0, 0), (104, 104), (0, 0.5), (0, 0.5)), image("#FFFFFF00", 52)],
                               [icon("Mark", shape, (0, 0), (92, 92))]),
                          node("Count", [rt((60, 0), (-130, 0), (0, 0), (0.5, 0.5), (1, 1)),
                                         text("0", 68, align="MiddleLeft", fit=True), pulse_up, pulse_down])]))


def pause_content():
    def btn(name, y, label, shape, fill, edge):
        return button(name, "PauseContent/" + name, (0, y), (600, 150), fill, edge, label, shape, 64)
    return template(node("PauseContent", [stretch(), {"type": "UIPause"}], [
        node("Panel", [rt((0, 30), (760, 860)), image(PANEL, 64, 6, PANEL_EDGE)]),
        btn("ButtonResume", 170, "RESUME", "Play", GREEN, GREEN_EDGE),
        btn("ButtonReplay", -20, "RESTART", "Replay", BLUE, BLUE_EDGE),
        btn("ButtonOptions", -210, "OPTIONS", "Gear", ORANGE, ORANGE_EDGE),
    ]))


def options_content():
    def switch(name, y, label, shape):
        path = "OptionsContent/" + name
        extra = {"On": [{"target": path + "/Check", "component": "TweenAlpha", "method": "In"}],
                 "Off": [{"target": path + "/Check", "component": "TweenAlpha", "method": "Out"}]}
        n = button(name, path, (0, y), (640, 150), CARD, INK, label, shape, 60, "Selection", "UIButtonSwitch",
                   extra_button=extra)
        label = next(c for c in n["children"] if c["name"] == "Label")
        label["components"][0]["sizeDelta"][0] -= 130  # room for the lamp at the right
        label["components"][0]["anchoredPosition"][0] -= 65
        n["children"].append(node("Check", [rt((-28, 0), (96, 96), (1, 0.5), (1, 0.5)), image(GREEN, 48, 6, INK),
                                            {"type": "TweenAlpha", "valueIn": 1, "valueOut": 0.15, "timeIn": 0.15,
                                             "timeOut": 0.15, "startState": "Out"}]))
        return n
    quality = button("ButtonQuality", "OptionsContent/ButtonQuality", (0, -170), (640, 150), CARD, INK, "QUALITY",
                     "Sparkle", 46, "Selection")
    back = button("ButtonBack", "OptionsContent/ButtonBack", (0, -400), (520, 150), BLUE, BLUE_EDGE, "BACK", "Back", 64)
    return template(node("OptionsContent", [stretch(), {"type": "UIPause"}], [
        node("Panel", [rt((0, -20), (800, 1080)), image(PANEL, 64, 6, PANEL_EDGE)]),
        switch("SwitchSound", 250, "SOUND", "Speaker"),
        switch("SwitchHaptic", 40, "HAPTICS", "Vibrate"),
        quality, back,
    ]))


def menu_content():
    """The start screen over the waiting level: title, level, the hold hint and the shop. Its open
    area has no raycast target, so a press there is the game's (the first hold starts the level)."""
    pulse = {"type": "TweenScale", "valueIn": [1.12, 1.12, 1], "valueOut": [1, 1, 1], "timeIn": 0.55,
             "timeOut": 0.55, "easeIn": "InOutSine", "easeOut": "InOutSine", "z": False, "ignoreTimeScale": True,
             "triggerOutWhenInComplete": True,
             "onOutComplete": [{"target": "MenuContent/Hold", "component": "TweenScale", "method": "In"}]}
    shop = button("ButtonShop", "MenuContent/ButtonShop", (0, -790), (440, 140), ORANGE, ORANGE_EDGE, "SHOP", "Bag", 70)
    return template(node("MenuContent", [stretch()], [
        node("Title", [rt((0, 560), (1000, 200)), text("CUFF CHASE", 150, YELLOW, outline=9)]),
        node("LevelPill", [rt((0, 400), (380, 104)), image(PILL, 52, 5, "#FFFFFF50")],
             [node("Label", [stretch(), text("LEVEL 1", 64, fit=True), {"type": "UILevelLabel"}])]),
        node("Hold", [rt((0, -560), (800, 300)), pulse],
             [icon("Touch", "Touch", (0, 80), (150, 150)),
              node("Label", [rt((0, -60), (800, 110)), text("HOLD TO START", 84)])]),
        shop,
    ]))


def shop_content():
    """The shop over the waiting level: the crowd stays in view above the panel and wears each
    choice at once. Cards come from the catalogue, two rows of three."""
    with open(os.path.join(RES, "data", "ShopCatalog.json"), encoding="utf-8") as f:
        items = json.load(f)["items"]
    cards = []
    for i, item in enumerate(items):
        col, row = i % 3, i // 3
        name = "Card%d" % i
        path = "ShopContent/Panel/" + name
        denied = {"type": "TweenScale", "valueIn": [1.08, 1.08, 1], "valueOut": [1, 1, 1], "timeIn": 0.08,
                  "timeOut": 0.16, "z": False, "triggerOutWhenInComplete": True, "ignoreTimeScale": True}
        tween, events = press_scale(path + "/Face")
        btn = {"type": "UIButton", "audioClick": "audio/data/ui_click", "hapticType": "Selection",
               "PointerClick": [{"target": path, "component": "UIShopCard", "method": "Press"}]}
        btn.update(events)
        cards.append(node(name, [rt((-300 + col * 300, 50 - row * 245), (280, 230)), denied,
                                 {"type": "UIShopCard", "itemId": item["id"], "nameLabel": path + "/Face/Name",
                                  "priceLabel": path + "/Face/Price", "coin": path + "/Face/Coin",
                                  "swatch": path + "/Face/Swatch", "frame": path + "/Face", "denied": path}], [
            node("Face", [stretch(), image(CARD, 36, 6, "#FFFFFF59", True), btn, tween], [
                icon("Swatch", "Shirt", (0, 42), (124, 124), color=item["color"]),
                node("Name", [rt((0, -36), (270, 44)), text(item["name"], 26, outline=3, shadow=False)]),
                icon("Coin", "Coin", (-56, -80), (46, 46)),
                node("Price", [rt((20, -80), (200, 60)), text(str(item["price"]), 42)]),
            ]),
        ]))
    # The crowd stays in view between the panel and the back button, in the shirt just chosen.
    back = button("ButtonBack", "ShopContent/ButtonBack", (0, -800), (440, 140), BLUE, BLUE_EDGE, "BACK",
                  "Back", 62)
    return template(node("ShopContent", [stretch(), {"type": "UIShop", "moneyLabel": "ShopContent/Panel/Money/Count"}], [
        node("Shade", [stretch(), image("#0A102440", raycast=True)]),
        node("Panel", [rt((0, 290), (1000, 700)), image(PANEL, 64, 6, PANEL_EDGE, True)], [
            node("Title", [rt((-200, 275), (460, 110)), text("SHOP", 92, YELLOW, outline=7)]),
            node("Money", [rt((250, 275), (300, 96)), image(PILL, 48, 4, "#FFFFFF30")], [
                icon("Coin", "Coin", (10, 0), (84, 84), (0, 0.5), (0, 0.5)),
                node("Count", [rt((50, 0), (-110, 0), (0, 0), (0.5, 0.5), (1, 1)),
                              text("0", 60, align="MiddleLeft", fit=True)]),
            ]),
        ] + cards),
        back,
    ]))


def success_panel():
    """The success page's panel (inside UIGame.json): the title, three stars, the caged count out of
    the level's runners, the coins won and where they went, and the replay button."""
    stars = []
    for i, (x, y, s) in enumerate([(-230, 230, 190), (0, 280, 240), (230, 230, 190)]):
        pop = {"type": "TweenScale", "valueIn": [1, 1, 1], "valueOut": [0.2, 0.2, 1], "timeIn": 0.45,
               "delayIn": 0.25 + 0.2 * i, "easeIn": "OutBack", "z": False, "ignoreTimeScale": True}
        stars.append(icon("Star%d" % i, "Star", (x, y), (s, s), color="#3F4B66FF", extra=[pop]))
    replay_btn = {"type": "Button"}
    tween = press_scale("")[0]
    return node("Panel", [rt((0, 0), (940, 1240)), image("#1F2B52D8", 72, 7, PANEL_EDGE, True),
                          {"type": "TweenPosition", "valueOut": [0, -1800, 0], "valueIn": [0, 0, 0], "timeIn": 0.6,
                           "timeOut": 0.3, "easeIn": "OutBack", "startState": False, "ignoreTimeScale": True},
                          {"type": "UISuccessPanel", "stars": ["./Star0", "./Star1", "./Star2"],
                           "totalLabel": "./Total", "coinsLabel": "./Coins/Count", "moneyLabel": "./Coins/Money",
                           "moneyFormat": "total {0}", "confetti": {"template": "Confetti"}}], [
        node("Level", [rt((0, 540), (600, 80)), text("LEVEL 1", 56, "#BFD0FFFF"),
                       {"type": "UILevelLabel", "format": "LEVEL {0}"}]),
        node("Title", [rt((0, 445), (900, 140)), text("COMPLETE!", 120, YELLOW, outline=9)]),
    ] + stars + [
        node("CagedIcon", [rt((0, 40), (130, 130))], [icon("Icon", "Handcuffs", (0, 0), (130, 130))]),
        node("Caged", [rt((0, -70), (900, 100)), text("", 68), {"type": "UICagedCount", "format": "Prisoners caged: {0}"}]),
        node("Total", [rt((0, -145), (900, 70)), text("of 10", 48, "#BFD0FFFF")]),
        node("Coins", [rt((0, -260), (700, 110)), image(PILL, 55, 4, "#FFFFFF30")], [
            icon("Icon", "Coin", (8, 0), (94, 94), (0, 0.5), (0, 0.5)),
            # Both shrink rather than run into each other once the saved total grows long.
            node("Count", [rt((120, 0), (260, 100), (0, 0.5), (0, 0.5)), text("+0", 70, YELLOW, align="MiddleLeft", fit=True)]),
            node("Money", [rt((-34, 0), (260, 100), (1, 0.5), (1, 0.5)), text("total 0", 44, align="MiddleRight", fit=True)]),
        ]),
        node("Replay", [rt((0, -450), (560, 160)), image(GREEN, 52, 7, GREEN_EDGE, True), replay_btn, tween], [
            icon("Icon", "Replay", (80, 0), (100, 100), (0, 0.5)),
            node("Label", [rt((50, 0), (-160, 0), (0, 0), (0.5, 0.5), (1, 1)), text("REPLAY", 80)]),
        ]),
    ])


def patch_ui_game():
    """The pages' own parts inside UIGame.json: the success panel, the progress bar with its level
    badges, the menu page without a shade of its own, and titles in the screen's text style."""
    path = os.path.join(RES, "UIGame.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    pages = {c["name"]: c for c in data["template"]["children"] if c["name"] == "AreaAdapter"}["AreaAdapter"]["children"]
    pages = {p["name"]: p for p in pages}
    succeeded = pages["PageSucceeded"]
    succeeded["children"] = [c if c["name"] != "Panel" else success_panel() for c in succeeded["children"]]
    page = next(c for c in succeeded["components"] if c["type"] == "UIPage")
    page["onIn"] = [{"target": "./Panel", "component": "TweenPosition", "method": "In"},
                    {"target": "./Panel/Caged", "component": "UICagedCount", "method": "Refresh"},
                    {"target": "./Panel", "component": "UISuccessPanel", "method": "Refresh"}]
    for name, p in pages.items():
        for c in p.get("children", []):
            if c["name"] == "Title":
                if name in ("PagePause", "PageOptions"):  # above the page's panel, not under it
                    next(k for k in c["components"] if k["type"] == "RectTransform")["anchoredPosition"] = [0, 640]
                for comp in c["components"]:
                    if comp["type"] == "Text":
                        comp.update(text(comp["text"], comp["fontSize"], comp.get("color", WHITE), outline=8))
    # The menu shows the level itself, and the shop its own shade: neither page keeps a backdrop.
    for name in ("PageMenu", "PageShop"):
        p = pages[name]
        p["children"] = [c for c in p["children"] if c["name"] not in ("Title", "Background")]
    game = pages["PageGame"]
    bar = next(c for c in game["children"] if c["name"] == "ProgressBar")
    bar["components"] = [rt((0, -96), (600, 50), (0.5, 1)), image("#101830C0", 25, 5, INK)]
    fill = bar["children"][0]
    fill["components"] = [rt((0, 0), (-10, -10), (0, 0), (0.5, 0.5), (1, 1)),
                          dict(image(YELLOW, 20), imageType="Filled", fillMethod="Horizontal", fillAmount=0)]
    # The number inside the disc's rim; from three digits on it shrinks instead of spilling onto the bar.
    badge = lambda name, anchor, offset, fill_color, ink: node(name, [
        rt((0, 0), (92, 92), anchor), image(fill_color, 46, 6, INK)], [
        node("Label", [rt((0, 0), (-16, 0), (0, 0), (0.5, 0.5), (1, 1)),
                       text("1", 50, ink, outline=0 if ink == INK else 4, shadow=False, fit=True),
                       {"type": "UILevelLabel", "format": "{0}", "offset": offset}])])
    bar["children"] = [fill, badge("LevelNow", (0, 0.5), 0, YELLOW, INK), badge("LevelNext", (1, 0.5), 1, "#FFFFFFFF", INK)]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def confetti():
    """The success burst: five colours of paper thrown up and falling, in the closing shot's view."""
    colours = ["#FF4D6DFF", "#FFD23FFF", "#3E8BFFFF", "#37C26AFF", "#B45CFFFF"]
    children = []
    for i, c in enumerate(colours):
        side = -1 if i % 2 == 0 else 1
        children.append({"name": "Paper%d" % i, "position": [side * (1.4 + 0.3 * i), 0, 0], "rotation": [-62, -side * 28, 0],
                         "components": [{"type": "ParticleSystem", "duration": 1.0, "looping": False,
                                         "playOnAwake": True, "startLifetime": 3.2, "startSpeed": 6.5,
                                         "startSize": 0.4, "startColor": c, "gravityModifier": 0.5,
                                         "simulationSpace": "World", "useUnscaledTime": True,
                                         "maxParticles": 80,
                                         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 60}]},
                                         "shape": {"shapeType": "Cone", "angle": 32, "radius": 0.3}}]})
    with open(os.path.join(RES, "Confetti.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps({"template": {"name": "Confetti", "children": children}}, indent=1) + "\n")


def style_world_labels():
    """The labels drawn over the 3D view in the screen's text style, their plates and bars rounded:
    the floating numbers, the damage numbers, the crowd's health bar and the pop tips."""
    rounded = {"Back": 999, "Fill": 999, "Marker": 999, "Shield": 999, "Plate": 40}
    for name in ("HudNumber", "DamageNum", "CrowdHealthBar", "PopTipItem"):
        path = os.path.join(UI, name + ".json")
        with open(path, encoding="utf-8") as f:
            data = json.load(f)

        def walk(n):
            for c in n.get("components", []):
                if c["type"] == "Text":
                    c.update({k: v for k, v in text(c["text"], c["fontSize"], c.get("color", WHITE)).items()
                              if k not in ("text", "fontSize", "alignment")})
                elif c["type"] == "Image" and n["name"] in rounded:
                    c["cornerRadius"] = rounded[n["name"]]
            for k in n.get("children", []):
                walk(k)
        walk(data["template"])
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def main():
    icon_templates()
    style_world_labels()
    write("PauseButton", round_button("PauseButton", "Pause", (1, 1), (1, 1), (-36, -40)))
    write("OptionsButton", round_button("OptionsButton", "Gear", (0, 1), (0, 1), (36, -40)))
    write("MoneyCounter", counter("MoneyCounter", "Coin", "UIMoneyCounter", (1, 1), (1, 1), (-36, -196)))
    write("PrisonerCounter", counter("PrisonerCounter", "Handcuffs", "UIPrisonerCounter", (0, 1), (0, 1), (36, -196)))
    write("PauseContent", pause_content())
    write("OptionsContent", options_content())
    write("MenuContent", menu_content())
    write("ShopContent", shop_content())
    confetti()
    patch_ui_game()
    print("wrote the UI art under", os.path.normpath(UI))


if __name__ == "__main__":
    main()
