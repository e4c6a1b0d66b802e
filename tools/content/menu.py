"""The menu scene, content/scenes/menu.json: the game's name in jelly letters, one card per
mechanic (its level, opening its scene through the picker), the coin wallet and the sound and
vibration switches, all inside a safe-area panel laid out from the screen's centre.

The menu is the first scene loaded, so its audio manager is the one that lives on through every
scene: its sound list is every sound the scenes of the build list register, which is why this step
runs after every mechanic's.
"""

from . import drop, throw
from .scene_json import call, clicks, event, fill, image, obj, rect, text


# Where the switches and the coin pill sit: the same corner in every scene.
def switches(root, picker_menu=False):
    kids = []
    for i, kind in enumerate(["sound", "vibro"]):
        typ = "BtnSound" if kind == "sound" else "BtnVibro"
        path = f"{root}/Btn_{kind}"
        kids.append(obj(f"Btn_{kind}", [
            rect((0, 0), (0, 0), (100 + i * 160, 100), (130, 130)),
            image((1, 1, 1, 0.28), 65.0),
            clicks(call(path, f"{typ}.{typ}OnOff")),
            {"type": typ, "fields": {"img": f"{path}/Icon",
                                     "btnSprite": [f"asset:texture/shell_{kind}_on", f"asset:texture/shell_{kind}_off"]}},
        ], [obj("Icon", [rect((0, 0), (1, 1), (0, 0), (-34, -34)), image((1, 1, 1, 1), 0.0, f"asset:texture/shell_{kind}_on")])]))
    return kids


def wallet(root, pos=(-150, -95)):
    path = f"{root}/Wallet"
    return obj("Wallet", [
        rect((1, 1), (1, 1), pos, (250, 96)),
        image((0.12, 0.06, 0.32, 0.55), 48.0),
        {"type": "Balance"},
        {"type": "Wallet", "fields": {"_balanceUI": path}},
    ], [
        obj("Coin", [rect((0, 0.5), (0, 0.5), (48, 0), (72, 72)), image((1.0, 0.8, 0.15, 1), 36.0)],
            [obj("Ring", [rect((0, 0), (1, 1), (0, 0), (-22, -22)), image((1.0, 0.92, 0.45, 1), 25.0)])]),
        obj("Count", [rect((0, 0), (1, 1), (40, 0), (-100, 0)), text("0", 50, align=4)]),
    ])


mechanics = [
    (1, "DROP", "Slide and let it fall", "scenes/drop.json", (1.0, 0.47, 0.2, 1)),
    (2, "SLINGSHOT", "Pull back and let go", "scenes/sling.json", (0.95, 0.3, 0.55, 1)),
    (3, "LAUNCHER", "Turn, power up, fire", "scenes/launcher.json", (0.2, 0.72, 0.62, 1)),
    (4, "TAP", "Tap to throw", "scenes/tap.json", (0.45, 0.36, 0.95, 1)),
]


def level_count(scene):
    """The levels of the mechanic whose scene this is (its scene lists them all)."""
    kind = scene[len("scenes/"):-len(".json")]
    return len(drop.LEVELS) if kind == "drop" else len(throw.LEVELS[kind])


def cards(safe_path):
    cards = []
    for i, (n, title, hint, scene, color) in enumerate(mechanics):
        path = f"{safe_path}/Mechanics/{title.title()}"
        cards.append(obj(title.title(), [
            # Close enough that the last card clears the switches below it on a phone with a notch
            # and a home bar (a safe area about 1740 canvas units tall).
            rect((0.5, 0.5), (0.5, 0.5), (0, 90 - i * 215), (840, 196)),
            image(color, 60.0),
            clicks(call(path, "MechanicEntry.Open")),
            {"type": "MechanicEntry", "fields": {"_mechanics": n, "_scene": scene, "_level": f"{path}/Level", "_picker": "Canvas"}},
        ], [
            obj("Shine", [rect((0, 0.5), (1, 1), (0, -8), (-40, -16)), image((1, 1, 1, 0.1), 50.0)]),
            obj("Badge", [rect((0, 0.5), (0, 0.5), (110, 0), (150, 150)), image((1, 1, 1, 0.25), 75.0)],
                [obj("Number", [fill(), text(str(n), 84)])]),
            obj("Name", [rect((0, 0.5), (1, 0.5), (95, 32), (-250, 90)), text(title, 64, align=3)]),
            obj("Hint", [rect((0, 0.5), (1, 0.5), (95, -38), (-250, 60)), text(hint, 38, (1, 1, 1, 0.85), align=3)]),
            obj("Level", [rect((1, 0.5), (1, 0.5), (-120, 28), (200, 80)), text("LEVEL 1", 40, align=4)]),
            # The stars won there out of the stars its levels hold.
            obj("Stars", [rect((1, 0.5), (1, 0.5), (-120, -36), (200, 60)),
                          {"type": "MechanicStars", "fields": {"_mechanics": n, "_levelCount": level_count(scene),
                                                               "_label": f"{path}/Stars/Count"}}], [
                obj("Star", [rect((0, 0.5), (0, 0.5), (22, 0), (50, 50)),
                             image((1.0, 0.84, 0.2, 1), 0.0, "asset:texture/shell_star")]),
                obj("Count", [rect((0, 0), (1, 1), (26, 0), (-52, 0)), text("0/0", 36, align=4)]),
            ]),
        ]))
    return cards


# Escape (the phone's back button) on the menu asks whether to quit; a second press, or STAY, closes
# the question. Last among the canvas's children, so it lies over everything and takes every press.
def quit_panel():
    return obj("Quit", [fill(), image((0.05, 0.03, 0.16, 0.72), 0.0)], [
        obj("Card", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (820, 520)), image((0.2, 0.12, 0.45, 1), 60.0)], [
            obj("Question", [rect((0.5, 1), (0.5, 1), (0, -120), (760, 120)), text("Quit Jellyword?", 72)]),
            obj("Stay", [rect((0.5, 0), (0.5, 0), (-190, 130), (330, 150)), image((0.22, 0.82, 0.45, 1), 75.0),
                         clicks(call("Canvas", "BackKey.Toggle"))], [obj("Label", [fill(), text("STAY", 64)])]),
            obj("Leave", [rect((0.5, 0), (0.5, 0), (190, 130), (330, 150)), image((0.95, 0.3, 0.4, 1), 75.0),
                          clicks(call("Canvas", "BackKey.Quit"))], [obj("Label", [fill(), text("QUIT", 64)])]),
        ]),
    ], active=False)


def canvas():
    safe_path = "Canvas/Safe"
    return obj("Canvas", [fill(), {"type": "Canvas", "fields": {"_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 1.0}},
                            {"type": "MechanicsPicker"},
                            {"type": "BackKey", "fields": {"_panel": "Canvas/Quit"}},
                            {"type": "KeyShortcut", "fields": {"_key": "Escape", "_onPressed": event(call("Canvas", "BackKey.Toggle"))}}], [
        obj("Safe", [fill(), {"type": "SafeArea"}], [
            obj("Subtitle", [rect((0.5, 0.5), (0.5, 0.5), (0, 250), (1000, 80)), text("Merge twin letters, spell the word", 46, (1, 1, 1, 0.92))]),
            obj("Mechanics", [fill()], cards(safe_path)),
            wallet(safe_path),
        ] + switches(safe_path)),
        quit_panel(),
    ], layer=5)


def title_letters():
    letters = []
    word = [("J", "ff4d4d"), ("E", "ff9a3c"), ("L", "ffd23c"), ("L", "5fd35f"), ("Y", "3cc8ff")]
    word2 = [("W", "7a6cff"), ("O", "c36cff"), ("R", "ff6cc8"), ("D", "ff4d88")]
    for row, (ws, y) in enumerate([(word, 3.45), (word2, 2.25)]):
        for i, (c, col) in enumerate(ws):
            x = (i - (len(ws) - 1) / 2) * 0.98
            letters.append(obj(f"{c}{row}{i}", [
                {"type": "MeshFilter", "fields": {"_mesh": f"asset:mesh/glyph_{c}"}},
                {"type": "MeshRenderer", "fields": {"_material": f"asset:material/jelly_{col}"}},
                {"type": "Spinner", "fields": {"_degreesPerSecond": 0.0, "_orbitRadius": 0.06, "_orbitSeconds": 2.2 + 0.37 * ((i + row) % 3)}},
            ], transform={"position": [x, y, 0], "euler": [0, (8 if i % 2 else -8), 0], "scale": [0.85, 0.85, 0.85]}))
    return letters


def scene(sounds):
    return {"objects": [
        obj("Audio", [{"type": "AudioManager", "fields": {"sounds": sounds}}, {"type": "SmoothSurroudings"}]),
        obj("Music", [{"type": "MusicOnStart", "fields": {"_music": "music_menu"}}]),
        obj("Haptics", [{"type": "HapticReceiver"}, {"type": "PlayHaptic", "fields": {"hapticReceiver": "Haptics"}}]),
        obj("Analytics", [{"type": "AllAnalytics"}]),
        # The title's letters stay between the wallet (the top 8 % of the safe area) and the subtitle
        # (at 65 % of the screen's height), on any screen.
        obj("Camera", [{"type": "Camera", "fields": {"_fieldOfView": 55.0, "_clearMode": 1, "_gradientTop": [0.27, 0.42, 0.98, 1],
                                                     "_gradientBottom": [1.0, 0.64, 0.82, 1]}},
                       {"type": "ViewFit", "fields": {"_center": [0, 2.85, 0], "_size": [0, 0],
                                                      "_keep": [{"center": [0, 2.85, 0], "size": [5.2, 2.4, 0.4]}],
                                                      "_topBand": 0.08, "_bottomBand": 0.66}}],
            transform={"position": [0, 0, -10], "euler": [0, 0, 0]}),
        obj("Sun", [{"type": "Light", "fields": {"_intensity": 1.0}}], transform={"euler": [50, 30, 0]}),
        obj("Title", [], title_letters()),
        canvas(),
    ]}


def all_sounds(out):
    sounds, seen = [], set()
    for entry in out.read_json("scenes/build.json")["scenes"]:
        if entry.endswith("menu.json") or not out.exists(entry):
            continue
        for o in out.read_json(entry)["objects"]:
            for c in o.get("components", []):
                if c["type"] == "AudioManager":
                    for x in c.get("fields", {}).get("sounds", []):
                        if x["name"] not in seen:
                            seen.add(x["name"])
                            sounds.append(x)
    return sounds


def write(out):
    out.write_json("scenes/menu.json", scene(all_sounds(out)))
