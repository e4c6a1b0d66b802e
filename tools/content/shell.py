"""The interface shell every mechanic scene gets, added to the scene's objects by its module before
the scene is written (`scene = add_shell(scene, "drop", merge)`), idempotently:

  - a "Shell" canvas with the way back to the menu (a home button; Escape opens the pause panel and
    a second press resumes, or goes to the menu where there is no pause panel), the coin wallet,
    the tutorial hints behind a fading panel, and the rate-us panel after a win, all fitted to the safe area;
  - the sound and vibration switches and a menu button on the scene's pause panel ("Canvas/Pause"),
    or the switches under the wallet when the scene has no pause panel;
  - (the win's coins are paid by the win screen's stars, WinStars, by how well the level went);
  - the tutorial started with play (the start screen's button also calls
    TutorialLevelSync.CopyLevel, then TutorialManager.ActivateTutorial).

The sounds a mechanic scene registers reach the menu's audio manager (the one that survives every
load) through tools.content.menu, which gathers them from every scene it lists.
"""

from .scene_json import call, clicks, event, fill, image, obj, rect, text

# The first hint shows on the first level: the gesture, and the merge its letters make ({merge}).
HINTS = {
    "drop": ["Slide  \u2190  \u2192  to aim, let go\n{merge}", "Drop a letter on its twin:\ntwo alike make the next letter",
             "Open every cell of the word\nwith merged letters"],
    "sling": ["Drag down to pull, aim, let go\n{merge}", "Throw a letter at its twin:\ntwo alike make the next letter",
              "Open every cell of the word\nwith merged letters"],
    "launcher": ["Slide to turn, down for power\n{merge}", "Launch a letter onto its twin:\ntwo alike make the next letter",
                 "Open every cell of the word\nwith merged letters"],
    "tap": ["Slide  \u2190  \u2192  to aim, let go\n{merge}", "Shoot a letter at its twin:\ntwo alike make the next letter",
            "Open every cell of the word\nwith merged letters"],
}
# Where the hint card's centre sits, in canvas units above the safe area's bottom edge, until its
# row (WrapBeside) places it: low, beside the alphabet strip where the screen is wide enough and just
# above it otherwise (its top 198 up), so the strip stays readable, where it hides neither the goal
# word, nor the arena the letters land in, nor the letter in hand (high in the drop scene, above the
# move and next cards in the throwing scenes). The drop scene's jar stands on the strip, its floor
# where the first letters land: a narrow screen's hint covers the strip there instead.
HINT_Y = {"drop": 190, "sling": 334, "launcher": 334, "tap": 334}
HINT_ABOVE_STRIP = {"drop": False, "sling": True, "launcher": True, "tap": True}
HINT_GAP = 20
# The first hint's finger stroke, from and to (canvas units from the centre): over the letter in hand.
STROKE = {"drop": ((-260, 30), (260, 30)), "sling": ((0, -250), (-70, -520)),
          "launcher": ((-200, -430), (200, -430)), "tap": ((-220, -430), (220, -430))}
ADDED_PAUSE_CHILDREN = ("Menu", "Btn_sound", "Btn_vibro")


def switch(parent_path, kind, pos, size=150):
    typ = "BtnSound" if kind == "sound" else "BtnVibro"
    path = f"{parent_path}/Btn_{kind}"
    return obj(f"Btn_{kind}", [
        rect((0.5, 0.5), (0.5, 0.5), pos, (size, size)),
        image((1, 1, 1, 0.28), size / 2),
        clicks(call(path, f"{typ}.{typ}OnOff")),
        {"type": typ, "fields": {"img": f"{path}/Icon",
                                 "btnSprite": [f"asset:texture/shell_{kind}_on", f"asset:texture/shell_{kind}_off"]}},
    ], [obj("Icon", [rect((0, 0), (1, 1), (0, 0), (-40, -40)),
                     image((1, 1, 1, 1), 0.0, f"asset:texture/shell_{kind}_on", catches=False)])])


def finger(stroke):
    (a, b) = stroke
    return obj("Finger", [rect((0.5, 0.5), (0.5, 0.5), a, (120, 120)), image((1, 1, 1, 0.35), 60.0, catches=False),
                          {"type": "GestureDemo", "fields": {"_from": list(a), "_to": list(b), "_seconds": 0.9}}],
               [obj("Tip", [rect((0, 0), (1, 1), (0, 0), (-56, -56)), image((1, 1, 1, 0.95), 32.0, catches=False)])])


def hint_card(name, message, y=190, stroke=None, above=True):
    kids = [obj("Card", [rect((0.5, 0), (0.5, 0), (0, y), (860, 240)), image((0.12, 0.06, 0.32, 0.95), 60.0, catches=False),
                         {"type": "WrapBeside", "fields": {"_neighbour": "Canvas/Alphabet", "_gap": HINT_GAP, "_above": above}}], [
        obj("Text", [rect((0, 0), (1, 1), (0, 0), (-60, -40)), text(message, 56)]),
    ])]
    if stroke:
        kids.append(finger(stroke))
    # A group of its own, so the card hides while the game is paused whatever its fade stands at.
    return obj(name, [fill(), {"type": "CanvasGroup"}, {"type": "HiddenWhilePaused"}], kids, active=False)


def rate_us():
    """Offered after the win of level 6, over the win's phrase and clear of its NEXT button, where
    the game has a store to rate in (RateUs decides; the desktop and the browser have none)."""
    path = "Shell/RateUs/Panel"
    def choice(name, caption, x, colour, method):
        return obj(name, [rect((0.5, 0), (0.5, 0), (x, 95), (330, 130)), image(colour, 65.0),
                          clicks(call("Shell/RateUs", "RateUs." + method))], [obj("Label", [fill(), text(caption, 56)])])
    return obj("RateUs", [fill(), {"type": "RateUs", "fields": {"_winScreen": "Canvas/Screens/Win", "_panel": path,
                                                                  "_level": 6, "_delay": 1.0}}], [
        obj("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, -20), (860, 420)), image((0.12, 0.06, 0.32, 0.96), 60.0)], [
            obj("Text", [rect((0, 1), (1, 1), (0, -105), (-60, 170)), text("Enjoying Jellyword?\n\u2605 \u2605 \u2605 \u2605 \u2605", 56)]),
            choice("Rate", "RATE", -185, (1.0, 0.47, 0.2, 1), "Rate"),
            choice("Later", "LATER", 185, (0.45, 0.36, 0.95, 1), "Later"),
        ], active=False),
    ])


def back_key(has_pause):
    """Escape (the phone's back button) opens the pause panel and a second press resumes; a scene
    without a pause panel goes back to the menu."""
    if not has_pause:
        return [{"type": "KeyShortcut", "fields": {"_key": "Escape", "_onPressed": event(call("Shell", "MechanicsPicker.LoadScene", int=0))}}]
    return [{"type": "BackKey", "fields": {"_panel": "Canvas/Pause", "_pausesGame": True}},
            {"type": "KeyShortcut", "fields": {"_key": "Escape", "_onPressed": event(call("Shell", "BackKey.Toggle"))}}]


def shell_root(kind, merge, has_pause=True):
    hints = [h.replace("{merge}", merge) for h in HINTS[kind]]
    safe = "Shell/Safe"
    return obj("Shell", [
        fill(),
        # Matched to the height like the scene's own canvas, so home and pause, one on each, stand
        # the same size on a monitor as on a phone.
        {"type": "Canvas", "fields": {"_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 1.0}},
        {"type": "MechanicsPicker"},
        *back_key(has_pause),
        {"type": "TutorialLevelSync"},
        {"type": "TutorialManager", "fields": {
            "showDelay": 0.6, "showTime": 3.5,
            "tutorial_1": "Shell/Hints/Hint1", "tutorial_2": "Shell/Hints/Hint2", "tutorial_3": "Shell/Hints/Hint3",
            "t_1_lvl": 1, "t_2_lvl": 2, "t_3_lvl": 3, "fadingPanel": "Shell/Hints"}},
    ], [
        # The hints never take a press: none of their pictures is a raycast target, so the group's
        # raycast blocking (set after every fade) has nothing to block with.
        obj("Hints", [fill(), {"type": "SafeArea"},
                      {"type": "CanvasGroup", "fields": {"_alpha": 0.0, "_interactable": False, "_blocksRaycasts": False}},
                      {"type": "FadingPanel", "fields": {"canvasGroup": "Shell/Hints"}}], [
            hint_card("Hint1", hints[0], HINT_Y[kind], STROKE[kind], HINT_ABOVE_STRIP[kind]),
            hint_card("Hint2", hints[1], HINT_Y[kind], above=HINT_ABOVE_STRIP[kind]),
            hint_card("Hint3", hints[2], HINT_Y[kind], above=HINT_ABOVE_STRIP[kind]),
        ]),
        rate_us(),
        obj("Safe", [fill(), {"type": "SafeArea"}], [
            obj("Home", [rect((0, 1), (0, 1), (95, -95), (130, 130)), image((1, 1, 1, 0.28), 65.0),
                         clicks(call("Shell", "MechanicsPicker.LoadScene", int=0))],
                [obj("Icon", [rect((0, 0), (1, 1), (0, 0), (-30, -30)), image((1, 1, 1, 1), 0.0, "asset:texture/shell_home", catches=False)])]),
            obj("Wallet", [rect((0, 1), (0, 1), (165, -232), (250, 96)), image((0.12, 0.06, 0.32, 0.55), 48.0, catches=False),
                           {"type": "Balance", "fields": {"_countUpSeconds": 1.0}},
                           {"type": "Wallet", "fields": {"_balanceUI": f"{safe}/Wallet"}}], [
                obj("Coin", [rect((0, 0.5), (0, 0.5), (48, 0), (72, 72)), image((1.0, 0.8, 0.15, 1), 36.0, catches=False)],
                    [obj("Ring", [rect((0, 0), (1, 1), (0, 0), (-22, -22)), image((1.0, 0.92, 0.45, 1), 25.0, catches=False)])]),
                obj("Count", [rect((0, 0), (1, 1), (40, 0), (-100, 0)), text("0", 50)]),
            ]),
        ]),
    ], layer=5)


def find_path(objects, path):
    parts = path.split("/")
    level = objects
    found = None
    for p in parts:
        found = next((o for o in level if o["name"] == p), None)
        if found is None:
            return None
        level = found.get("children", [])
    return found


def walk(o, prefix=""):
    path = prefix + o["name"]
    yield path, o
    for c in o.get("children", []):
        yield from walk(c, path + "/")


def component(o, typ):
    return next((c for c in o.get("components", []) if c["type"] == typ), None)


def append_calls(o, calls):
    b = component(o, "Button")
    ev = b.setdefault("fields", {}).setdefault("_onClick", {}).setdefault("_calls", [])
    ev[:] = [c for c in ev if not c.get("_target", "").startswith("Shell")]
    ev.extend(calls)


def add_shell(scene, kind, merge="A + A makes B"):
    """`merge` is the first level's own merge ("G + G makes H"), which the first hint names."""
    objects = [o for o in scene["objects"] if o["name"] != "Shell"]
    everything = [pair for o in objects for pair in walk(o)]
    for p, o in everything:
        win = component(o, "WinScreen")
        if win and win.get("fields", {}).get("_continueButton"):
            # Earlier runs gave every win a flat reward here; the stars pay now.
            append_calls(find_path(objects, win["fields"]["_continueButton"]), [])
        if component(o, "StartScreen"):
            play = next(c for q, c in walk(o) if component(c, "Button"))
            append_calls(play, [call("Shell", "TutorialLevelSync.CopyLevel"), call("Shell", "TutorialManager.ActivateTutorial")])
    pause = find_path(objects, "Canvas/Pause")
    if pause is not None:
        kids = [c for c in pause.get("children", []) if c["name"] not in ADDED_PAUSE_CHILDREN]
        kids.append(obj("Menu", [rect((0.5, 0.5), (0.5, 0.5), (0, -300), (540, 170)), image((0.45, 0.36, 0.95, 1), 85.0),
                                 clicks(call("Shell", "MechanicsPicker.LoadScene", int=0))],
                        [obj("Label", [fill(), text("MENU", 80)])]))
        kids.append(switch("Canvas/Pause", "sound", (-100, -520)))
        kids.append(switch("Canvas/Pause", "vibro", (100, -520)))
        pause["children"] = kids
    root = shell_root(kind, merge, pause is not None)
    if pause is None:
        # No pause panel to hold them: the switches sit under the wallet instead.
        safe = next(c for c in root["children"] if c["name"] == "Safe")
        for i, k in enumerate(("sound", "vibro")):
            s = switch("Shell/Safe", k, (0, 0), 110)
            s["components"][0] = rect((0, 1), (0, 1), (95 + i * 140, -350), (110, 110))
            safe["children"].append(s)
    objects.append(root)
    scene["objects"] = objects
    return scene
