"""The drag-and-drop mechanic's content: its scene, its level templates and the small templates
they share (goal cell, phrase word, trail, merge burst).

The JSON files under content/ are what the game reads; this module is where they are designed.
Change the tables below and run `make content` rather than editing the generated files by hand.
Letters placed in a level are copied from the letter templates as the letters step has just
coloured them, so a change there reaches the levels on the same run. The interface shell (home
button, wallet, hints, switches on the pause panel) is added to the scene by tools.content.shell.
Then run `jellyword --check-levels` to see every level's fewest throws and slack.
"""

from . import puzzle
from .scene_json import button, call, clicks, comp, event, fill, label, mesh, obj, panel, rect, safe, solid, text
from .shell import add_shell

# ---------------------------------------------------------------------------------------------
# The stage, in metres. The arena's inner floor is y = 0, x in [-ARENA_HALF, ARENA_HALF], and the
# letters live in a slab |z| < SLAB_HALF between a back wall and an invisible front wall.

ARENA_HALF = 3.0
WALL = 0.5
WALL_TOP = 4.8
SLAB_HALF = 0.32               # thinner than a letter is tall: a letter cannot fall flat on its back
AIM = (0.0, 6.5, 0.0)          # where the letter in hand hangs
PARK = (3.0, 8.0, 0.0)         # where the coming letter waits
LIMIT = 2.55                   # the drag's left and right bounds
GOAL_Y = 10.15                 # the goal word's row, clear of the title and the wallet above it
VIEW_CENTER = (0.0, 5.35, 0.0)  # the camera keeps this box in view on any screen
VIEW_SIZE = (9.4, 17.0)

# ---------------------------------------------------------------------------------------------
# The levels, in play order. Goal words are real English words, each the goal of one level in the
# whole game; a letter counts only when a merge makes it (two of the letter before it), unless the
# level places it in the arena or in ice. What a level leaves out, tools/content/puzzle.py
# works out (see `resolve` there): the spawn sequence from the word (`chain`: letters brought from
# further below, `decoys`: letters the word never needs), and the moves from `forgive`, the wasted
# throws the level still wins through.
#   placed: letters lying in the arena from the start, (character, x); a placed letter that is one
#           below a goal letter pairs with a thrown one
#   ice:    letters frozen in an ice cube that a merge within reach breaks, (character, x)
#   boxes:  crates standing on the floor, x
#   glass:  panes letters land on, (x, y, width)
#   hint:   a line or two on the back wall that says the level's new idea, for a level that
#           brings one alone
# The drop is about where to let go in a pile: first one idea at a time (a crate, a pane, a
# placed twin, a chain, a decoy, ice, a twin built where its own twin waits), then together.
# A letter two merges below a placed one (`chain` past a placed letter) is the pair kept apart
# until the right moment: the two thrown ones must merge beside the placed letter, where the
# letter they make meets its twin; merged anywhere else, the new one lies alone. The curve: the first five levels forgive
# three or more wasted throws, every fourth one after them is hard (one) and the next a breather.

LEVELS = [
    dict(goal="HI", forgive=4),
    dict(goal="GO", forgive=3),
    dict(goal="UP", forgive=3),
    dict(goal="SUN", forgive=3),
    dict(goal="TOP", forgive=3, boxes=[2.2]),
    dict(goal="DOG", forgive=2, placed=[("C", -2.2)]),
    dict(goal="FISH", forgive=2, glass=[(-1.5, 2.4, 2.9)]),
    dict(goal="NEST", forgive=1, placed=[("R", 2.2)]),
    dict(goal="PINK", forgive=3, boxes=[-2.2]),
    dict(goal="TREE", forgive=2, chain={"E": 2}),
    dict(goal="JOY", forgive=2, chain={"J": 2}, boxes=[2.2]),
    dict(goal="FERN", forgive=1),
    dict(goal="BELL", forgive=3, chain={"L": 2}, placed=[("K", 2.2)],
         hint="Two J's make a K.\nMake it beside the other K!"),
    dict(goal="MOON", forgive=2, decoys="W"),
    dict(goal="ZOO", forgive=2, decoys="C", glass=[(1.5, 2.4, 2.9)]),
    dict(goal="WOLF", forgive=1, decoys="B"),
    dict(goal="KITE", forgive=3, chain={"K": 2, "E": 2}, placed=[("J", 2.2), ("D", -2.2)],
         hint="Two twins wait apart:\nbuild each new letter by its own"),
    dict(goal="APPLE", forgive=2, ice=[("A", -2.2)]),
    dict(goal="CAKE", forgive=2, chain={"K": 2}, ice=[("A", 2.2)], glass=[(-1.5, 2.4, 2.9)]),
    dict(goal="HONEY", forgive=1, placed=[("G", 2.2)]),
    dict(goal="LEMON", forgive=3),
    dict(goal="HOUSE", forgive=2, decoys="Z", ice=[("S", -2.2)]),
    dict(goal="MONKEY", forgive=2, chain={"N": 2}, placed=[("M", 2.2)], boxes=[0.0]),
    dict(goal="JELLYFISH", forgive=2, ice=[("J", 2.2)], glass=[(-1.5, 2.4, 2.9)]),
    dict(goal="WELL DONE", forgive=2, placed=[("C", -2.2)], boxes=[2.2]),
]

WIN_PHRASES = [
    "YOU ARE A WORD WIZARD",
    "JELLY GOOD JOB",
    "SWEET AS HONEY",
    "LETTERS LOVE YOU",
    "WOBBLY BUT WISE",
    "SPELL IT LOUD AND PROUD",
    "SQUISHY AND SMART",
    "EVERY WORD COUNTS",
]

# One bright colour per letter, a rainbow from A to Z, digits in teal.
LETTER_TEMPLATES = [chr(ord("A") + i) for i in range(26)] + [str(d) for d in range(10)]

SOUNDS = [
    "merge", "release", "fast_whoosh", "land", "phrase", "win_0", "win_1", "win_2",
    "break_box", "break_glass", "break_ice",
    "trap_player_hit_0", "trap_player_hit_1", "trap_player_hit_2",
    "other_enemy_hit_1", "other_enemy_hit_2", "other_enemy_hit_3",
    "player_happy_0", "player_happy_1", "player_happy_2", "player_happy_3",
    "music_0", "music_1", "music_menu", "forest", "snow", "desert", "surround_01",
]
LOOPS = {"music_0", "music_1", "music_menu", "forest", "snow", "desert", "surround_01"}
# The mix of a throw: the merge is its loudest moment, the release, the whoosh and the landing sit
# well under it (the landing's level is further scaled by the impact's speed). Others play at 1.
VOLUMES = {"release": 0.6, "fast_whoosh": 0.35, "land": 0.5}

# The alphabet strip: its pill, its labels and the step marks between them (sRGB, alpha).
ALPHABET_PILL = (0.13, 0.07, 0.34, 0.82)
ALPHABET_LABEL = (0.86, 0.83, 1.0, 1.0)
ALPHABET_STEP = (0.86, 0.83, 1.0, 0.55)


def letter_object(out, character, name, position, scale=None):
    """A copy of a letter template's root, placed in a level."""
    o = out.read_json("templates/letters/%s.json" % character)["object"]
    o["name"] = name
    o["transform"] = {"position": [round(float(v), 4) for v in position]}
    if scale is not None:
        o["transform"]["scale"] = [scale, scale, scale]
    return o


# ---------------------------------------------------------------------------------------------
# Shared templates.


def shared_templates(out):
    cell = obj("Cell",
               [comp("MeshFilter"), comp("MeshRenderer", _contactShadow=False, _castShadows=False),
                comp("UILetter", _notOpenedMaterial="asset:material/closedcell_ffffffe0")],
               [obj("Tile", mesh("rounded_box", "jelly_3c2d9e"), position=(0, 0, 0.55), scale=(1.12, 1.36, 0.3))],
               scale=(1.0, 1.0, 1.0))
    out.write_json("templates/drop/cell.json", {"object": cell})

    word = obj("Word", [comp("Word"), rect((0.5, 0.5), (0.5, 0.5), (0, 0), (200, 110)),
                        comp("Image", _color=[1, 1, 1, 0.16], _cornerRadius=30)],
               [obj("Label", [fill(), text("----", 64, (1, 0.93, 0.45, 1))])])
    out.write_json("templates/drop/word.json", {"object": word})

    trail = obj("Trail", [comp("ParticleSystem", _settings=dict(
        duration=1.0, looping=True, playOnAwake=True, maxParticles=120, rateOverDistance=28.0,
        lifetimeMin=0.35, lifetimeMax=0.6, speedMin=0.0, speedMax=0.3, sizeMin=0.16, sizeMax=0.26, sizeEnd=0.0,
        colorStart=[1.0, 0.95, 0.5, 0.95], colorEnd=[1.0, 0.45, 0.8, 0.0], worldSpace=True))])
    out.write_json("templates/drop/trail.json", {"object": trail})

    burst = obj("Burst", [comp("ParticleSystem", _settings=dict(
        duration=1.0, looping=False, playOnAwake=True, maxParticles=80, burstCount=46,
        lifetimeMin=0.45, lifetimeMax=0.9, speedMin=2.0, speedMax=4.5, sizeMin=0.14, sizeMax=0.3, sizeEnd=0.0,
        colorStart=[1.0, 0.92, 0.35, 1.0], colorEnd=[1.0, 0.35, 0.7, 0.0], spread=1.0, gravity=4.0, drag=0.6))])
    out.write_json("templates/drop/burst.json", {"object": burst})


# ---------------------------------------------------------------------------------------------
# Obstacles of a level. Each broken look starts far below the arena, active so that its pieces
# are found when the obstacle starts; breaking moves it into the intact look's place.

HIDDEN = (0, -60, 0)


def pieces(material, count, spread, size):
    out = []
    for i in range(count):
        fx = (i % 2) - 0.5
        fy = ((i // 2) % 2) - 0.5
        fz = (i // 4) - 0.25 if count > 4 else 0.0
        out.append(obj("Piece%d" % i, mesh("rounded_box", material) + [comp("BreakParts")],
                       position=(fx * spread[0], fy * spread[1], fz * spread[2]), scale=size,
                       euler=(17 * i % 40, 31 * i % 50, 23 * i % 60)))
    return out


def box(root, name, x):
    path = "%s/%s" % (root, name)
    material = "jelly_e0963f"
    return obj(name, [comp("Box", _unbroken=path + "/Unbroken", _broken=path + "/Broken")], [
        solid("Unbroken", (0, 0, 0), (1.3, 1.3, 0.8), material, tag="breakable"),
        obj("Broken", children=pieces(material, 6, (0.7, 0.7, 0.5), (0.6, 0.6, 0.55)), position=HIDDEN),
    ], position=(x, 0.65, 0))


def glass(root, name, x, y, width):
    path = "%s/%s" % (root, name)
    material = "jelly_a8f0ffb4"
    return obj(name, [comp("Glass", _unbroken=path + "/Unbroken", _broken=path + "/Broken")], [
        solid("Unbroken", (0, 0, 0), (width, 0.2, 0.8), material, tag="breakable"),
        obj("Broken", children=pieces(material, 6, (width * 0.6, 0.1, 0.5), (width / 4, 0.16, 0.5)), position=HIDDEN),
    ], position=(x, y, 0))


def ice(out, root, name, character, x):
    path = "%s/%s" % (root, name)
    material = "jelly_bfeaffa0"
    return obj(name, [comp("IceCube", _unbroken=path + "/Unbroken", _broken=path + "/Broken")], [
        solid("Unbroken", (0, 0, 0), (1.45, 1.45, 0.85), material, tag="breakable"),
        obj("Broken", children=pieces(material, 8, (0.75, 0.75, 0.5), (0.55, 0.55, 0.5)), position=HIDDEN),
        letter_object(out, character, "Frozen_" + character, (0, 0, 0)),
        obj("Container", [comp("IceLetterContainer")]),
    ], position=(x, 0.75, 0))


def hint_sign(message, position, size, color=(1, 1, 1, 0.9)):
    """The words a level says about its new idea, flat on the arena's back wall, facing the player."""
    return obj("Hint", [comp("TextMesh", _text=message, _font="asset:font/bold", _size=size,
                             _color=list(color), _billboard=False, _castShadows=False)], position=position)


def level_template(out, index, design):
    root = "Level_%02d" % index
    children = [obj("Goal", [comp("LevelGoalText", _letterTemplate="asset:template/drop/cell",
                                  _sizeMultiplier=1.0, _letterMoveDuration=1.0),
                             comp("WordRow", _spacing=1.28, _maxWidth=8.2)],
                    position=(0, GOAL_Y, 0))]
    for i, x in enumerate(design.get("boxes", [])):
        children.append(box(root, "Box_%d" % i, x))
    for i, (x, y, width) in enumerate(design.get("glass", [])):
        children.append(glass(root, "Glass_%d" % i, x, y, width))
    for i, (character, x) in enumerate(design.get("ice", [])):
        children.append(ice(out, root, "Ice_%d" % i, character, x))
    for i, (character, x) in enumerate(design.get("placed", [])):
        children.append(letter_object(out, character, "Placed_%d_%s" % (i, character), (x, 0.6, 0)))
    if design.get("hint"):
        # On the back wall's face, above where the first letters pile up.
        children.append(hint_sign(design["hint"], (0.0, 3.7, SLAB_HALF - 0.03), 0.36))
    level = obj(root, [comp("Level", _useOptimization=True),
                       comp("LevelSettings", _goalWord=design["goal"], _moveCount=design["moves"],
                            _spawnSequence=design["seq"]),
                       comp("LevelStars", _twoStars=design["stars"][0], _threeStars=design["stars"][1])], children)
    return {"object": level}


# ---------------------------------------------------------------------------------------------
# The scene.


def arena():
    inner = 2 * ARENA_HALF
    height = WALL_TOP + 1.0
    mid = WALL_TOP / 2 - 0.5
    return obj("Arena", children=[
        solid("Floor", (0, -0.5, 0), (inner + 2 * WALL, 1.0, 2 * SLAB_HALF + 0.8), "jelly_5a45d8"),
        solid("Left Wall", (-ARENA_HALF - WALL / 2, mid, 0), (WALL, height, 2 * SLAB_HALF + 0.8), "jelly_7b66ff"),
        solid("Right Wall", (ARENA_HALF + WALL / 2, mid, 0), (WALL, height, 2 * SLAB_HALF + 0.8), "jelly_7b66ff"),
        # Deep violet like the floor, so the light letters stand out against all they are seen on.
        solid("Back Wall", (0, mid, SLAB_HALF + 0.15), (inner, height, 0.3), "jelly_4a38c0"),
        solid("Front Glass", (0, mid, -SLAB_HALF - 0.15), (inner + 2 * WALL, height, 0.3), "", visible=False),
        obj("Base", mesh("rounded_box", "jelly_3a2a9a"), position=(0, -1.15, 0.2), scale=(inner + 2.2, 0.4, 3.0)),
    ])


def backdrop():
    """Big soft letters and bubbles far behind the arena, turning slowly in the picture's plane so they
    stay readable: what a wide screen shows beside the stage (a tall one hardly sees them)."""
    def deco(name, mesh_name, material, position, scale, spin, euler=(0, 0, 0)):
        return obj(name, [comp("MeshFilter", _mesh="asset:mesh/" + mesh_name),
                          comp("MeshRenderer", _material="asset:material/" + material, _contactShadow=False,
                               _castShadows=False, _receiveShadows=False),
                          comp("Rotate", speed=1.0, eulerAngles=list(spin))],
                   position=position, scale=(scale, scale, scale), euler=euler)
    pieces = [
        deco("Big W", "glyph_W", "jelly_ffd84dd0", (-11.0, 8.5, 12.0), 3.2, (0, 0, 5), (0, 20, -12)),
        deco("Big O", "glyph_O", "jelly_7ef0c8d0", (-8.5, 1.0, 10.0), 2.6, (0, 0, -6), (0, -15, 8)),
        deco("Big R", "glyph_R", "jelly_ff8fc8d0", (10.5, 7.0, 12.0), 3.0, (0, 0, 4), (0, -25, 10)),
        deco("Big D", "glyph_D", "jelly_9fb4ffd0", (8.5, 0.5, 10.0), 2.4, (0, 0, -5), (0, 18, -6)),
        deco("Bubble 1", "sphere", "jelly_ffffff70", (-7.8, 12.6, 9.0), 1.4, (0, 20, 0)),
        deco("Bubble 2", "sphere", "jelly_ffffff60", (8.4, 12.2, 11.0), 1.9, (0, -20, 0)),
        deco("Bubble 3", "sphere", "jelly_ffffff50", (-13.0, 3.5, 14.0), 2.2, (0, 15, 0)),
        deco("Bubble 4", "sphere", "jelly_ffffff50", (13.5, 12.5, 14.0), 2.6, (0, -15, 0)),
    ]
    return obj("Backdrop", children=pieces)


def spawner():
    templates = []
    for grade in range(110):
        if grade < 26:
            templates.append("asset:template/letters/" + chr(ord("A") + grade))
        elif grade >= 100:
            templates.append("asset:template/letters/" + str(grade - 100))
        else:
            templates.append(None)
    points = [obj("Park", position=PARK), obj("Aim", position=AIM), obj("Left", position=(-LIMIT, AIM[1], 0)),
              obj("Right", position=(LIMIT, AIM[1], 0))]
    return obj("Spawner", [
        comp("LetterSpawner", _spawnDelay=1.0, _jellyEffectDuartion=3.0, _freezeRotation=True, _bounceForce=1.0,
             _letterTrail="asset:template/drop/trail", _mergeParticle="asset:template/drop/burst",
             _jellyLetters=templates, _shader="asset:shader/Jelly/SeeThrough"),
        comp("FirstLetterMover"),
        comp("AimLine"),
        comp("LineRenderer", enabled=False, _startWidth=0.08, _endWidth=0.05, _startColor=[1, 1, 1, 0.9],
             _endColor=[1, 1, 1, 0.35], _castShadows=False),
    ], [
        # The first label below the spawner is the move counter.
        obj("Moves", [comp("TextMesh", _text="0", _font="asset:font/bold", _size=1.25, _color=[1, 0.88, 0.25, 1],
                           _billboard=False, _castShadows=False)],
            [obj("Caption", [comp("TextMesh", _text="MOVES", _font="asset:font/bold", _size=0.42,
                                  _color=[1, 1, 1, 0.95], _billboard=False, _castShadows=False)],
                 position=(0, 0.95, 0)),
             obj("Tile", mesh("rounded_box", "jelly_3c2d9ee0"), position=(0, 0.22, 0.55), scale=(1.75, 2.2, 0.25))],
            position=(-PARK[0], PARK[1], 0)),
        obj("Points", [comp("SpawnPoint", _spawnPoint="Spawner/Points/Park", _movePoint="Spawner/Points/Aim",
                            _leftMoveLimit="Spawner/Points/Left", _rightMoveLimit="Spawner/Points/Right")], points),
        obj("Solver", [comp("SoftBodySolver"), comp("JellyCollisionHandler")]),
    ])


def level_list(count):
    """The level list: a tile per level (its number, its best stars, the current one marked) from
    which a finished level is played again; opened from the start card."""
    path = "Canvas/LevelList"
    columns, tile, gap = 5, 170, 24
    rows = (count + columns - 1) // columns
    tiles = []
    for i in range(count):
        r, c = divmod(i, columns)
        x = (c - (columns - 1) / 2) * (tile + gap)
        y = ((rows - 1) / 2 - r) * (tile + gap)
        tpath = "%s/Grid/Tile%02d" % (path, i + 1)
        tiles.append(obj("Tile%02d" % (i + 1), [
            rect((0.5, 0.5), (0.5, 0.5), (x, y), (tile, tile)),
            comp("Image", _color=[1, 1, 1, 0.12], _cornerRadius=34),
            clicks(call(tpath, "LevelTile.Play")),
            comp("LevelTile", _index=i, _number=tpath + "/Number", _stars=["%s/Star%d" % (tpath, k + 1) for k in range(3)],
                 _background=tpath, _list=path),
        ], [label("Number", str(i + 1), 64, (0.5, 0.5), (0, 22), (tile, 90))] +
           [obj("Star%d" % (k + 1), [rect((0.5, 0.5), (0.5, 0.5), ((k - 1) * 44, -44), (42, 42)),
                                     comp("Image", _color=[1, 1, 1, 0.2], _sprite="asset:texture/shell_star",
                                          _raycastTarget=False)]) for k in range(3)]))
    height = rows * (tile + gap)
    return panel("LevelList", (0, 0), (1, 1), (0.08, 0.04, 0.22, 0.92), [
        label("Title", "LEVELS", 96, (0.5, 0.5), (0, height / 2 + 110), (840, 130), (1, 0.88, 0.25, 1)),
        obj("Grid", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (columns * (tile + gap), height))], tiles),
        button("Back", "BACK", (0.5, 0.5), (0, -height / 2 - 130), (420, 140), (0.22, 0.82, 0.45, 1),
               event(call(path, "GameObject.SetActive", bool=False)), font=64),
    ], active=False)


def canvas(merge="A + A makes B", level_count=0):
    """`merge`: the merge the start card names, the first level's ("G + G makes H");
    `level_count`: the tiles of the level list (none without)."""
    switcher = "Canvas"
    manager = "Levels"
    pause_overlay = "Canvas/Pause"
    alphabet_rows, alphabet_steps = [], []
    for row, letters in enumerate(["ABCDEFGHIJKLM", "NOPQRSTUVWXYZ"]):
        cells = [obj(c, [rect((0.5, 0.5), (0.5, 0.5), ((i - 6) * 63, 0), (62, 76)), text(c, 54)])
                 for i, c in enumerate(letters)]
        alphabet_rows.append(obj("Row%d" % (row + 1), [rect((0.5, 0.5), (0.5, 0.5), (0, 38 - 76 * row), (820, 76))],
                                 cells))
        alphabet_steps += [obj("Step%d_%d" % (row + 1, i), [rect((0.5, 0.5), (0.5, 0.5), ((i - 5.5) * 63, 38 - 76 * row), (24, 76)),
                                                             text("\u203a", 30, ALPHABET_STEP)])
                           for i in range(len(letters) - 1)]
    overlay_color = (0.12, 0.06, 0.32, 0.74)
    result_area = ((0, 0), (1, 0.735))  # below the goal row, which stays in sight

    start = obj("Start", [fill(), comp("StartScreen")], [
        # Compact, so it fits the gap a tall phone leaves between the goal word and the boards in
        # the throwing scenes.
        obj("Card", [rect((0.5, 0.5), (0.5, 0.5), (0, -430), (800, 400)),
                     comp("Image", _color=list(overlay_color), _cornerRadius=60)], [
            label("Hint", "Drop a letter on its twin:\n" + merge, 52, (0.5, 1), (0, -98), (760, 160)),
            label("Hint2", "Slide to aim, let go to drop", 40, (0.5, 1), (0, -193), (760, 60), (1, 1, 1, 0.8)),
            button("Play", "PLAY", (0.5, 0), (110, 95), (420, 150), (1.0, 0.47, 0.2, 1),
                   event(call(switcher, "ScreenSwithcer.ShowGameScreen"))),
            button("Levels", "LEVELS", (0.5, 0), (-250, 95), (240, 150), (0.45, 0.36, 0.95, 1),
                   event(call("Canvas/LevelList", "GameObject.SetActive", bool=True)), font=48),
        ]),
    ], active=False)
    pause_button = button("Pause", "II", (1, 1), (-95, -95), (130, 130), (1, 1, 1, 0.28),
                          event(call(switcher, "ScreenSwithcer.PauseGame"), call(pause_overlay, "GameObject.SetActive", bool=True)),
                          font=60)
    game = obj("Game", [fill(), comp("GameScreen")], [safe(pause_button)], active=False)
    # The stars of the win (lit by the moves left, paid in coins) above the phrase.
    stars_path = "Canvas/Screens/Win/Stars"
    stars = obj("Stars", [rect((0.5, 0.5), (0.5, 0.5), (0, 245), (480, 140)),
                          comp("WinStars", _stars=["%s/Star%d" % (stars_path, i + 1) for i in range(3)],
                               _coins=stars_path + "/Coins", _coinsPerStar=50, _movesLeft=stars_path + "/Moves",
                               _countSeconds=1.0)],
                [obj("Star%d" % (i + 1), [rect((0.5, 0.5), (0.5, 0.5), ((i - 1) * 150, 10 if i == 1 else 0), (140, 140)),
                                          comp("Image", _color=[1, 1, 1, 0.22], _sprite="asset:texture/shell_star",
                                               _raycastTarget=False)]) for i in range(3)] +
                [label("Coins", "+0", 56, (0.5, 0.5), (340, 0), (200, 90), (1, 0.88, 0.25, 1)),
                 # The moves left, under the stars they earned: they count up with the coins.
                 label("Moves Caption", "MOVES LEFT", 44, (0.5, 0.5), (-50, -110), (360, 70), (1, 1, 1, 0.85)),
                 label("Moves", "0", 64, (0.5, 0.5), (175, -110), (120, 80), (1, 0.88, 0.25, 1))])
    win = obj("Win", [fill(), comp("WinScreen", _continueButton="Canvas/Screens/Win/Next")], [
        panel("Shade", result_area[0], result_area[1], overlay_color, []),
        label("Cheer", "AMAZING!", 110, (0.5, 0.5), (0, 385), (840, 140), (1, 0.88, 0.25, 1)),
        stars,
        button("Next", "NEXT", (0.5, 0.5), (0, -330), (540, 170), (0.22, 0.82, 0.45, 1),
               event(call(manager, "LevelManager.NextLevel")), active=False),
    ], active=False)
    lose = obj("Lose", [fill(), comp("LoseScreen", _continueButton="Canvas/Screens/Lose/Retry",
                                         _progress="Canvas/Screens/Lose/Cheer")], [
        panel("Shade", result_area[0], result_area[1], overlay_color, []),
        label("Sad", "OUT OF MOVES", 104, (0.5, 0.5), (0, 240), (840, 160), (1, 0.6, 0.55, 1)),
        label("Cheer", "So close! Try again.", 56, (0.5, 0.5), (0, 90), (840, 90)),
        # Offered at once, before the retry: the level stays as it was until the player chooses.
        obj("More", [rect((0.5, 0.5), (0.5, 0.5), (0, -110), (640, 150)),
                     comp("Image", _color=[1.0, 0.78, 0.2, 1], _cornerRadius=75),
                     clicks(call("Canvas/Screens/Lose/More", "ExtraMoves.Buy")),
                     comp("ExtraMoves", _moves=3, _price=100, _label="Canvas/Screens/Lose/More/Label")],
            [obj("Label", [fill(), text("+3 MOVES", 60, (0.2, 0.1, 0.35, 1))])]),
        button("Retry", "RETRY", (0.5, 0.5), (0, -330), (540, 170), (1.0, 0.47, 0.2, 1),
               event(call(manager, "LevelManager.RestartLevel")), active=False),
    ], active=False)

    return obj("Canvas", [
        fill(),
        # Matched to the height, like the camera, so the interface and the arena keep in register
        # on a tall phone and on a wide monitor alike.
        comp("Canvas", _referenceResolution=[1080, 1920], _matchWidthOrHeight=1.0),
        comp("ScreenSwithcer", _levelTitle="Canvas/Title", simplePhrase="Canvas/Phrase", _keepLostLevel=True),
    ], [
        # First, so everything else lies above it: a press anywhere else on the screen aims.
        obj("Press Area", [fill(), comp("Image", _color=[1, 1, 1, 0]), comp("Selectable"), comp("GameButton")]),
        safe(label("Title", "LEVEL 1", 104, (0.5, 1), (0, -100), (760, 150))),
        # Light labels on a dark pill, with a small step mark between neighbours, so the strip reads
        # as the merge order A > B > C over any background. The marks are a sibling, not children:
        # the panel counts every label among its children as a grade.
        obj("Alphabet", [rect((0.5, 0), (0.5, 0), (0, 112), (850, 172)), comp("SafeArea"),
                         comp("Image", _color=list(ALPHABET_PILL), _cornerRadius=44, _raycastTarget=False),
                         comp("AlphabetPanel", _showThrowingLetter=False, _notEnableColor=list(ALPHABET_LABEL),
                              _enableColor=[1, 0.86, 0.15, 1])], alphabet_rows),
        obj("Alphabet Steps", [rect((0.5, 0), (0.5, 0), (0, 112), (850, 172)), comp("SafeArea")], alphabet_steps),
        obj("Screens", [fill()], [start, game, win, lose]),
        # Outside the win screen so its words can be cleared before the next phrase is built;
        # shown only while the win screen is.
        obj("Phrase", [fill(), comp("CanvasGroup", _alpha=0.0), comp("VisibleWith", _target="Canvas/Screens/Win"),
                       comp("SimplePhrase", lvlPhrase="Canvas/Phrase/Words", _word="asset:template/drop/word")],
            [obj("Words", [rect((0.5, 0.5), (0.5, 0.5), (0, -20), (820, 340)),
                           comp("FlowRow", _rowHeight=100, _gap=22, _padding=44, _charWidth=42)])]),
    ] + ([level_list(level_count)] if level_count else []) + [
        panel("Pause", (0, 0), (1, 1), (0.05, 0.03, 0.16, 0.66), [
            label("Paused", "PAUSED", 130, (0.5, 0.5), (0, 180), (840, 170)),
            button("Resume", "RESUME", (0.5, 0.5), (0, -80), (540, 170), (0.22, 0.82, 0.45, 1),
                   event(call(switcher, "ScreenSwithcer.PauseGame"), call(pause_overlay, "GameObject.SetActive", bool=False))),
        ], active=False),
    ], layer=5)


def scene(merge="A + A makes B", level_count=0):
    sounds = [{"name": n, "clip": "asset:audio/" + n, "volume": VOLUMES.get(n, 1.0), "pitch": 1.0, "loop": n in LOOPS}
              for n in SOUNDS]
    objects = [
        obj("Audio", [comp("AudioManager", sounds=sounds, playSurroundSound=False), comp("SmoothSurroudings")]),
        obj("Haptics", [comp("HapticReceiver"), comp("PlayHaptic", hapticReceiver="Haptics")]),
        obj("Camera", [
            comp("Camera", _fieldOfView=36.0, _clearMode=1, _gradientTop=[0.27, 0.42, 0.98, 1],
                 _gradientBottom=[1.0, 0.64, 0.82, 1], _farClip=200.0,
                 _noise={"amplitudeGain": 0.0, "frequencyGain": 1.0}),
            comp("CameraShake"),
            comp("ViewFit", _center=list(VIEW_CENTER), _size=list(VIEW_SIZE)),
        ], position=(0, VIEW_CENTER[1], -30), euler=(4, 0, 0)),
        obj("Shake", [comp("ShakeIt", cameras=["Camera"])]),
        obj("Analytics", [comp("AllAnalytics")]),
        obj("Sun", [comp("Light", _intensity=0.95, _groundHeight=0.0)], euler=(48, 28, 0)),
        backdrop(),
        arena(),
        obj("Next Caption", [comp("TextMesh", _text="NEXT", _font="asset:font/bold", _size=0.42,
                                  _color=[1, 1, 1, 0.95], _billboard=False, _castShadows=False)],
            # Dark like the moves card: the waiting letter is light, and must read on its card.
            [obj("Tile", mesh("rounded_box", "jelly_3c2d9ee0"), position=(0, -0.73, 0.55), scale=(1.75, 2.2, 0.25))],
            position=(PARK[0], PARK[1] + 0.95, 0)),
        spawner(),
        canvas(merge, level_count),
        obj("Levels", [comp("LevelManager", _levelTitle="Canvas/Title", _winScreenPhrases=WIN_PHRASES,
                            _levels=["asset:template/levels/drop/%02d" % (i + 1) for i in range(len(LEVELS))])]),
    ]
    return {"objects": objects}


def write(out):
    shared_templates(out)
    out.clear("templates/levels/drop")
    levels = [puzzle.resolve(dict(design)) for design in LEVELS]
    for i, design in enumerate(levels):
        out.write_json("templates/levels/drop/%02d.json" % (i + 1), level_template(out, i + 1, design))
    merge = puzzle.first_merge(levels[0])
    out.write_json("scenes/drop.json", add_shell(scene(merge, len(levels)), "drop", merge))
