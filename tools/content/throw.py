"""The three throwing mechanics' content: the slingshot, launcher and tap-to-throw scenes and their
level templates, and their places in the build list. The interface, sounds, letters and small shared
templates are the drag-and-drop scene's (tools.content.drop), so all four scenes look and behave
alike around the throw.

The JSON files under content/ are what the game reads; this module is where they are designed.
Change the tables below and run `make content`, then
`jellyword --check-levels content/templates/levels/<mechanic>` for every level's fewest throws.

The stage: the letter in hand stands at AIM and is thrown ahead, along +z, into an arena whose floor
(the landing layer) starts at the player's feet. The soft-body solver is turned half a turn about the
vertical axis, so that the mechanics' throw vectors, given in the solver's frame, fly along their aim
lines and the launcher's preview.
"""

import copy
import math

from . import drop, puzzle
from .drop import hint_sign, letter_object, pieces
from .scene_json import call, comp, fill, mesh, obj, rect, solid
from .shell import add_shell

AIM_Y = 2.4
LIMIT = 2.5
HIDDEN = drop.HIDDEN
GOAL_ROW_WIDTH = 9.4  # the goal word's cells, centre to centre, at the most; a longer word shrinks

# Per mechanic: the arena (half width, depth of the floor; optionally the back wall's height and how
# far the floor runs toward the camera), where the camera looks from and at, how far out the moves
# board and the waiting letter stand (hud_x; by default just inside the drag's limits) and how big
# the boards are (hud_scale: the launcher's camera stands far back), the
# solver's top speed, the mass of a letter's particle and the hints of the start card. A throw pushes
# each particle with 1000 x its direction for one fixed step (0.02 s), so the particle mass sets the
# speed a throw gives: the launcher's 1000 x 0.02 / 38 kg turns its strength (40 to 75) into the same
# speed in metres per second that its preview's ghost takes; the slingshot's pull (direction up to 2,
# 0.5 at the least) leaves the hand at 40 / 2 = 20 m/s at full stretch and about 10 at the shortest;
# tap-to-throw's fixed push at 40 / 2.86 = 14 m/s. The top speed stays above every throw's.
MECHANICS = {
    "sling": dict(number=2, half=6.0, depth=16.0, camera=(0, 11.0, -12.0), look=(0, 1.0, 6.5), fov=50.0,
                  max_speed=24.0, particle_mass=2.0, hint="Pull the letter back and let go:\n{merge}",
                  hint2="Drag down to pull, sideways to aim"),
    "launcher": dict(number=3, half=11.0, depth=32.0, camera=(0, 22.0, -20.0), look=(0, 2.0, 13.0), fov=52.0,
                     max_speed=80.0, back_wall=16.0, front=12.0, near_floor=10.0, hud_x=3.4, hud_scale=1.6, particle_mass=round(1000.0 * 0.02 / 38.0, 6), hint="Launch the letter onto its twin:\n{merge}",
                     hint2="Slide sideways to turn, down for power"),
    "tap": dict(number=4, half=5.0, depth=14.0, hud_x=1.9, camera=(0, 10.0, -11.0), look=(0, 1.0, 5.5), fov=50.0,
                max_speed=16.0, particle_mass=2.86, hint="Shoot a letter at its twin:\n{merge}",
                hint2="Slide to aim, let go to shoot"),
}

# A level's hint on the back wall: the height of its middle and the letters' size, in metres; low
# enough that the goal word's row, nearer the camera, never stands in front of it.
HINT_SIGN = {"sling": (2.6, 0.55), "launcher": (3.0, 1.5), "tap": (2.4, 0.5)}

# The levels of each mechanic, in play order. Goal words are real English words, each the goal of
# one level in the whole game; a letter counts only when a merge makes it, unless the level places
# it in the arena or in ice. What a level leaves out, tools/content/puzzle.py works out (see
# `resolve` there): the spawn sequence from the word (`chain`: letters brought from further below,
# `decoys`: letters the word never needs, `twice`: each letter twice in a row) and the moves from
# `forgive`, the wasted throws the level still wins through.
#   placed:    letters lying in the arena from the start, (character, x, z) or (character, x, z, y)
#              for one standing on high ground; one below a goal letter pairs with a thrown one
#   boxes:     breakable crates on the floor, (x, z)
#   pillars:   solid blocks to throw around or over, (x, z, width, height)
#   platforms: high ground, solid blocks letters can be thrown onto, (x, z, width, height)
#   ice:       letters frozen in ice, (character, x, z); a merge nearby or a letter thrown at the
#              cube breaks it, as it does a crate
#   hint:      a line or two on the back wall that says the level's new idea, for a level that
#              brings one alone
# Each mechanic places its letters and obstacles where its throws come down (the slingshot's and
# tap's about 7 to 8 metres ahead, the launcher's placed letters 25 to 28 metres ahead, beyond
# where its softest lob comes down, its ice a little nearer, and up to 10 to either side) and
# plays what its throw does well: the slingshot far twins and banks around pillars, the launcher
# arcs over walls and onto high ground, tap-to-throw lanes between pillars and long slides (from
# the ninth level on each letter comes twice in a row, so the second goes down the lane the first
# went). A letter two merges below a placed one (`chain` past a placed letter) is a pair kept
# apart until the right moment: the first thrown one comes to rest beside the placed letter and
# waits, the second lands on it, and the letter they make meets its twin. That placed letter waits
# where a throw can leave a letter beside it: for the slingshot in a front corner, which a throw
# banked off the side wall drops into; for the launcher against the back wall, where its waiting
# letters line up (a lob comes down a metre or more from where it is aimed, so that level forgives
# more than most); for tap straight down the middle, where a shot stops against it. The curve: the first five levels forgive three or more wasted throws, every fourth one
# after them is hard (one) and the next a breather.
LEVELS = {
    "sling": [
        dict(goal="OK", forgive=4),
        dict(goal="NO", forgive=3),
        dict(goal="YES", forgive=3),
        dict(goal="BEE", forgive=3),
        dict(goal="OWL", forgive=3, boxes=[(3.5, 6.0)]),
        dict(goal="FOX", forgive=2, placed=[("E", -2.0, 8.0)]),
        dict(goal="BIRD", forgive=2, placed=[("H", 3.0, 12.0)]),
        dict(goal="FROG", forgive=1, pillars=[(0.0, 5.0, 1.2, 1.2)]),
        dict(goal="GUM", forgive=3, boxes=[(-3.5, 7.0)]),
        dict(goal="DUCK", forgive=2, chain={"D": 2}),
        dict(goal="LION", forgive=3, chain={"L": 2}, pillars=[(0.0, 6.0, 2.5, 1.2)], placed=[("M", 0.0, 10.0)]),
        dict(goal="GIFT", forgive=1),
        dict(goal="RUBY", forgive=3, chain={"Y": 2}, placed=[("X", -5.2, 3.0)],
             hint="Two W's make an X.\nBank both into the X's corner!"),
        dict(goal="TOYS", forgive=2, decoys="K", boxes=[(0.0, 10.0)]),
        dict(goal="WEB", forgive=2, decoys="P", pillars=[(-2.5, 5.0, 1.0, 1.0), (2.5, 5.0, 1.0, 1.0)]),
        dict(goal="GHOST", forgive=1),
        dict(goal="JUMP", forgive=3, chain={"M": 2}, placed=[("L", 5.2, 3.0)],
             pillars=[(0.0, 6.0, 1.2, 1.2)]),
        dict(goal="STAR", forgive=2, ice=[("A", 3.0, 8.0)]),
        dict(goal="PLANET", forgive=2, ice=[("A", -3.0, 8.5)], boxes=[(3.0, 7.0)]),
        dict(goal="TIGER", forgive=1, placed=[("F", -3.0, 11.0)]),
        dict(goal="ROBOT", forgive=3),
        dict(goal="ROCKET", forgive=2, chain={"R": 2}, placed=[("Q", 5.2, 3.0)], boxes=[(-2.0, 7.0)]),
        dict(goal="TURTLE", forgive=2, decoys="Z", pillars=[(0.0, 4.5, 1.0, 1.2)]),
        dict(goal="PUZZLE", forgive=2, ice=[("P", -3.0, 8.5)], boxes=[(2.0, 5.5)]),
        dict(goal="BIG FUN", forgive=2, placed=[("H", 3.0, 12.0)], boxes=[(-3.0, 9.0)]),
    ],
    "launcher": [
        dict(goal="ME", forgive=4),
        dict(goal="WE", forgive=3),
        dict(goal="ICE", forgive=3),
        dict(goal="JET", forgive=3),
        dict(goal="SKY", forgive=3, pillars=[(0.0, 14.0, 3.0, 4.0)]),
        dict(goal="KEY", forgive=2, placed=[("J", 4.0, 26.0)]),
        dict(goal="MINT", forgive=2, pillars=[(0.0, 16.0, 8.0, 4.0)]),
        dict(goal="GOLD", forgive=1, boxes=[(5.0, 24.0)]),
        dict(goal="HILL", forgive=3),
        dict(goal="KING", forgive=2, chain={"K": 2}),
        dict(goal="ZERO", forgive=2, platforms=[(5.0, 25.0, 5.0, 3.0)], placed=[("Y", 5.0, 25.0, 3.6)]),
        dict(goal="GLOW", forgive=1),
        dict(goal="DUSK", forgive=3, boxes=[(-5.0, 20.0)]),
        dict(goal="CLOUD", forgive=2, decoys="X"),
        dict(goal="MUSIC", forgive=2, decoys="G", pillars=[(0.0, 16.0, 8.0, 4.0)]),
        dict(goal="NORTH", forgive=1),
        dict(goal="QUEEN", forgive=5, chain={"N": 2}, placed=[("M", 5.0, 31.0)],
             hint="Two L's make an M.\nLand both beside the M!"),
        dict(goal="SMILE", forgive=2, ice=[("L", -6.0, 22.0)]),
        dict(goal="GARDEN", forgive=2, ice=[("A", 7.0, 23.0)], pillars=[(3.0, 14.0, 2.5, 4.0)]),
        dict(goal="WINTER", forgive=1, placed=[("V", -6.0, 26.0)]),
        dict(goal="SPRING", forgive=3),
        dict(goal="MIRROR", forgive=2, chain={"M": 2}, platforms=[(-5.0, 25.0, 5.0, 3.0)],
             placed=[("Q", -5.0, 25.0, 3.6)]),
        dict(goal="DOLPHIN", forgive=2, ice=[("P", 6.0, 24.0)], boxes=[(-5.0, 21.0)]),
        dict(goal="SO COOL", forgive=2, decoys="F", pillars=[(0.0, 16.0, 8.0, 4.0)]),
        dict(goal="THUNDER", forgive=2, placed=[("T", 6.0, 27.0)], boxes=[(0.0, 28.0)]),
    ],
    "tap": [
        dict(goal="BE", forgive=4),
        dict(goal="YOU", forgive=3),
        dict(goal="EGG", forgive=3),
        dict(goal="HUG", forgive=3),
        dict(goal="PEN", forgive=3, boxes=[(-2.0, 5.0)]),
        dict(goal="RED", forgive=2, placed=[("Q", 1.5, 7.0)]),
        dict(goal="SOUP", forgive=2, pillars=[(-1.8, 4.0, 0.8, 1.0), (1.8, 4.0, 0.8, 1.0)]),
        dict(goal="WIND", forgive=1),
        dict(goal="BLUE", forgive=3, twice=True),
        dict(goal="FIRE", forgive=2, chain={"E": 2}, twice=True),
        dict(goal="DOOR", forgive=2, twice=True, pillars=[(0.0, 4.5, 1.2, 0.8)]),
        dict(goal="WISH", forgive=1, twice=True),
        dict(goal="ROSE", forgive=3, chain={"S": 2}, twice=True, placed=[("R", 0.0, 9.5)],
             hint="Two Q's make an R.\nShoot both down to the R!"),
        dict(goal="FRUIT", forgive=2, decoys="K", twice=True),
        dict(goal="BUNNY", forgive=2, decoys="Q", twice=True, boxes=[(2.0, 6.0)]),
        dict(goal="COOKIE", forgive=1, twice=True),
        dict(goal="PIZZA", forgive=3, twice=True, placed=[("A", 0.0, 8.0)]),
        dict(goal="KITTEN", forgive=2, twice=True, ice=[("K", -2.0, 10.5)]),
        dict(goal="SUMMER", forgive=2, twice=True, ice=[("U", 2.0, 10.5)], boxes=[(-2.2, 6.5)]),
        dict(goal="BUTTON", forgive=1, twice=True, placed=[("S", 2.2, 8.0)]),
        dict(goal="PUPPY", forgive=3, chain={"P": 2}, twice=True, placed=[("O", 0.0, 9.5)],
             pillars=[(-1.2, 4.0, 0.8, 1.0), (1.2, 4.0, 0.8, 1.0)]),
        dict(goal="GOOD JOB", forgive=2, twice=True, pillars=[(-1.5, 4.0, 0.8, 1.0)]),
        dict(goal="FLOWER", forgive=2, twice=True, placed=[("K", -2.2, 7.0)]),
        dict(goal="WORLD", forgive=2, twice=True, ice=[("W", 2.2, 10.5)], pillars=[(0.0, 3.5, 0.8, 1.0)]),
        dict(goal="NICE ONE", forgive=2, twice=True, placed=[("M", 2.2, 8.0)], boxes=[(0.0, 10.0)]),
    ],
}


# ---------------------------------------------------------------------------------------------
# Level templates.

def struck(o):
    """An obstacle's intact look that a thrown letter breaks by hitting it: the particles' push on
    its collider is summed only for a body they may push, one here with every axis frozen."""
    o["components"] += [comp("Rigidbody", _mass=1.0, _useGravity=False, _constraints=126), comp("BreakOnHit")]
    return o


def box(root, name, x, z):
    path = "%s/%s" % (root, name)
    material = "jelly_e0963f"
    return obj(name, [comp("Box", _unbroken=path + "/Unbroken", _broken=path + "/Broken")], [
        struck(solid("Unbroken", (0, 0, 0), (1.3, 1.3, 1.3), material, tag="breakable")),
        obj("Broken", children=pieces(material, 6, (0.7, 0.7, 0.7), (0.6, 0.6, 0.6)), position=HIDDEN),
    ], position=(x, 0.65, z))


def ice(out, root, name, character, x, z):
    path = "%s/%s" % (root, name)
    material = "jelly_bfeaffa0"
    return obj(name, [comp("IceCube", _unbroken=path + "/Unbroken", _broken=path + "/Broken")], [
        struck(solid("Unbroken", (0, 0, 0), (1.45, 1.45, 1.45), material, tag="breakable")),
        obj("Broken", children=pieces(material, 8, (0.75, 0.75, 0.75), (0.55, 0.55, 0.55)), position=HIDDEN),
        letter_object(out, character, "Frozen_" + character, (0, 0, 0)),
        obj("Container", [comp("IceLetterContainer")]),
    ], position=(x, 0.75, z))


def goal_position(m):
    # Above the far end of the arena, facing the camera.
    return (0, 5.0 if m["number"] != 3 else 9.0, m["depth"] * 0.8)


def level_template(out, mechanic, index, design):
    m = MECHANICS[mechanic]
    root = "Level_%02d" % index
    size = 1.0 if m["number"] != 3 else 2.0
    children = [obj("Goal", [comp("LevelGoalText", _letterTemplate="asset:template/drop/cell",
                                  _sizeMultiplier=1.0, _letterMoveDuration=1.0),
                             comp("WordRow", _spacing=1.12, _maxWidth=GOAL_ROW_WIDTH)],
                    position=goal_position(m), scale=(size, size, size))]
    for i, (x, z) in enumerate(design.get("boxes", [])):
        children.append(box(root, "Box_%d" % i, x, z))
    for i, (x, z, width, height) in enumerate(design.get("pillars", [])):
        children.append(solid("Pillar_%d" % i, (x, height / 2, z), (width, height, width), "jelly_7b66ff"))
    for i, (character, x, z) in enumerate(design.get("ice", [])):
        children.append(ice(out, root, "Ice_%d" % i, character, x, z))
    for i, (x, z, width, height) in enumerate(design.get("platforms", [])):
        children.append(solid("Platform_%d" % i, (x, height / 2, z), (width, height, width), "jelly_5a45d8"))
    for i, (character, x, z, *y) in enumerate(design.get("placed", [])):
        children.append(letter_object(out, character, "Placed_%d_%s" % (i, character), (x, y[0] if y else 0.6, z)))
    if design.get("hint"):
        # On the back wall's face, under the goal word as the camera sees it.
        y, size = HINT_SIGN[mechanic]
        # Dark on the light back wall, light on the launcher's deep one.
        color = (1, 1, 1, 0.9) if "back_wall" in m else (0.17, 0.11, 0.48, 0.95)
        children.append(hint_sign(design["hint"], (0.0, y, m["depth"] - 0.05), size, color))
    level = obj(root, [comp("Level", _useOptimization=True),
                       comp("LevelSettings", _goalWord=design["goal"], _moveCount=design["moves"],
                            _spawnSequence=design["seq"]),
                       comp("LevelStars", _twoStars=design["stars"][0], _threeStars=design["stars"][1])], children)
    return {"object": level}


# ---------------------------------------------------------------------------------------------
# The scene.

def arena(m):
    half, depth = m["half"], m["depth"]
    wall_h = 3.0
    # The launcher's strongest throws fly far beyond its floor: its back wall stands tall enough to
    # stop them and drop them onto the floor's far end.
    back_h = m.get("back_wall", 2 * wall_h)
    # A tall wall would stand behind the level's title: it takes the side walls' deeper colour.
    back_material = "jelly_7b66ff" if "back_wall" in m else "jelly_d8d0ff"
    # The floor runs on toward the camera as far as the view reaches below the letter in hand.
    front = m.get("front", 4.0)
    static = [comp("StaticObstacle")]
    def block(name, position, scale, material):
        o = solid(name, position, scale, material)
        o["components"] += static
        return o
    return obj("Arena", children=[
        block("Floor", (0, -0.5, (depth - front) / 2), (2 * half + 1, 1.0, depth + front), "jelly_5a45d8"),
        block("Left Wall", (-half - 0.25, wall_h / 2 - 0.5, (depth - front) / 2), (0.5, wall_h, depth + front), "jelly_7b66ff"),
        block("Right Wall", (half + 0.25, wall_h / 2 - 0.5, (depth - front) / 2), (0.5, wall_h, depth + front), "jelly_7b66ff"),
        block("Back Wall", (0, back_h / 2 - 0.5, depth + 0.25), (2 * half + 1, back_h, 0.5), back_material),
    ])


def look_euler(camera, look):
    dx, dy, dz = (look[i] - camera[i] for i in range(3))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    yaw = math.degrees(math.atan2(dx, dz))
    return (round(pitch, 3), round(yaw, 3), 0)


# Aim lines stay readable on a phone held upright: never under 4 px across, ending in a 14 px dot.
def line(width, color_start, color_end, points=0, enabled=False):
    return comp("LineRenderer", enabled=enabled, _positions=[[0, 0, 0]] * points, _startWidth=width,
                _endWidth=width * 0.6, _startColor=list(color_start), _endColor=list(color_end),
                _minPixelWidth=4.0, _endCapPixels=14.0, _castShadows=False)


def spawner(mechanic, m):
    base = drop.spawner()
    comps = base["components"]
    # The drop mechanic's mover, its aim line and its line give way to this mechanic's.
    comps[:] = [c for c in comps if c["type"] not in ("FirstLetterMover", "AimLine", "LineRenderer")]
    if m["number"] == 2:
        comps.append(comp("SecondLetterMover", _throwForce=2.0))
    elif m["number"] == 3:
        comps.append(comp("ThirdLetterMover", _rotateSpeed=5.0, _throwForce=2.0, _throwingAngle=50.0,
                          _maxThrowingForce=75.0))
    else:
        comps.append(comp("FourthLetterMover", _throwForce=2.0))
        comps.append(line(0.09, (1, 1, 1, 0.9), (1, 1, 1, 0.3)))
    park = (m.get("hud_x", LIMIT - 0.2), AIM_Y, -1.6)
    hud_scale = m.get("hud_scale", 1.0)
    for child in base["children"]:
        if child["name"] == "Points":
            child["children"] = [obj("Park", position=park), obj("Aim", position=(0, AIM_Y, 0)),
                                 obj("Left", position=(-LIMIT, AIM_Y, 0)), obj("Right", position=(LIMIT, AIM_Y, 0))]
        elif child["name"] == "Solver":
            child["transform"] = {"euler": [0.0, 180.0, 0.0]}
            child["components"][0] = comp("SoftBodySolver", _maxSpeed=m["max_speed"], _particleMass=m["particle_mass"])
        elif child["name"] == "Moves":
            # Its tile's centre level with the next one's (`board_y`), whatever the scale.
            child["transform"] = {"position": [-park[0], board_y(m) - 0.22 * hud_scale, park[2]],
                                  "scale": [hud_scale] * 3}
            lengthen_tile(next(c for c in child["children"] if c["name"] == "Tile"))
    return base


# The screen's top and bottom that the interface holds, as shares of its height (the canvas is
# matched to the height): the title, the home button and the wallet above, the alphabet below.
TOP_BAND = 0.15
BOTTOM_BAND = 0.11
# The floor the camera keeps in view: from wall to wall and from a metre behind the hand to the
# back wall, as high as the tallest letter stands (a Q's tail below the line, a cap height of 1
# above it), so a letter resting against a side wall or in a near corner is seen whole. A letter
# banked into a near corner can slide back past the hand, about half a metre behind it at most; the
# metres nearer still are the player's own side, which no letter reaches, and keeping them too would
# draw every letter a fifth smaller. The launcher's letters come down no nearer than its softest lob:
# its floor is kept from there (near_floor).
LETTER_HEIGHT = 1.3
NEAREST_REST = -1.0


def kept(center, size):
    return {"center": [round(v, 4) for v in center], "size": [round(v, 4) for v in size]}


# Seen from above at these cameras, the waiting letter, which stands in front of its tile, shows
# lower on the tile than in the drop scene, and a tall or wide one hung out at the bottom: the tiles
# reach this much further down (in board units), their tops where they were.
TILE_EXTRA = 0.5


def lengthen_tile(tile):
    t = tile["transform"]
    t["position"][1] = round(t["position"][1] - TILE_EXTRA / 2, 4)
    t["scale"][1] = round(t["scale"][1] + TILE_EXTRA, 4)


def board_y(m):
    """Height of the moves and next tiles' centres. A tile stands 0.55 (at its scale) behind the
    number or the waiting letter it frames, and the camera looks down on it, so it is set lower by
    what that depth lifts it on the screen: the letter is then seen in the tile's lower part, under
    the caption, as in the drop scene."""
    camera = m["camera"]
    slope = (AIM_Y - camera[1]) / (-1.6 - camera[2])  # the sight line's fall per metre ahead
    s = m.get("hud_scale", 1.0)
    return AIM_Y + s * (0.62 + 0.55 * slope)


def boards(m):
    """The moves and next boards' tiles, as boxes in the world (see `spawner` and `scene`)."""
    x, z = m.get("hud_x", LIMIT - 0.2), -1.6
    s = m.get("hud_scale", 1.0)
    size = (1.75 * s, (2.2 + TILE_EXTRA) * s, 0.25 * s)
    y = board_y(m) - TILE_EXTRA / 2 * s
    return [kept((-x, y, z + 0.55 * s), size), kept((x, y, z + 0.55 * s), size)]


def goal_box(m):
    """The goal word's cell tiles at the row's widest, as a box in the world (see `shared_templates`
    in tools.content.drop: a tile stands 0.55 behind its cell, 1.36 high)."""
    x, y, z = goal_position(m)
    cell = 1.0 if m["number"] != 3 else 2.0
    return kept((x, y, z + 0.55 * cell), ((GOAL_ROW_WIDTH + 1.12) * cell, 1.36 * cell, 0.3 * cell))


def hand_box(m):
    """The letter in hand at the aiming point, as a box in the world: a glyph's mesh stands about
    its middle, a metre high at the most and a little more across, 0.45 deep."""
    return kept((0, AIM_Y, 0), (1.2, 1.1, 0.6))


def rest_box(m):
    """Where thrown letters come to rest, as a box in the world: the floor from wall to wall, from its
    nearest resting row to the back wall, as high as the tallest letter stands."""
    half, depth = m["half"], m["depth"]
    near = m.get("near_floor", NEAREST_REST)
    return kept((0, LETTER_HEIGHT / 2, (depth + near) / 2), (2 * half, LETTER_HEIGHT, depth - near))


def view_fit(m):
    """The camera's layout rule: it looks at `look` from the scene's direction and stands as near as
    the screen lets it while the arena's floor, the goal word's row at its widest and the boards stay
    inside the safe area, clear of the interface's bands."""
    half, depth = m["half"], m["depth"]
    goal = goal_position(m)
    cell = 1.0 if m["number"] != 3 else 2.0
    near = m.get("near_floor", NEAREST_REST)
    keep = [rest_box(m), kept(goal, ((GOAL_ROW_WIDTH + 1.12) * cell, 1.36 * cell, 0.3 * cell))] + boards(m)
    return dict(_center=list(m["look"]), _size=[0, 0], _keep=keep, _topBand=TOP_BAND, _bottomBand=BOTTOM_BAND)


def sling_parts():
    # The rope's anchors stand a little ahead of the aiming point, wider than the drag's limits.
    anchors = [(-LIMIT - 0.8, AIM_Y, 1.0), (LIMIT + 0.8, AIM_Y, 1.0)]
    rope = obj("Rope", [comp("ThrowingRope"),
                        comp("LineRenderer", _positions=[list(anchors[0]), list(anchors[0]), list(anchors[1])],
                             _startWidth=0.12, _endWidth=0.12, _startColor=[1, 0.55, 0.3, 1],
                             _endColor=[1, 0.55, 0.3, 1], _castShadows=False)],
               [obj("Anchor L", [comp("RopePoint")] + mesh("rounded_box", "jelly_e0963f"), position=anchors[0],
                    scale=(0.3, 0.8, 0.3)),
                obj("Anchor R", [comp("RopePoint")] + mesh("rounded_box", "jelly_e0963f"), position=anchors[1],
                    scale=(0.3, 0.8, 0.3))])
    aim = obj("Aim Line", [comp("ThrowerAimLine", _maxLenth=5.0), line(0.09, (1, 1, 1, 0.9), (1, 1, 1, 0.2), points=2,
                                                                       enabled=True)])
    return [rope, aim]


def launcher_parts():
    preview = obj("Preview", [comp("Projection", _maxPhysicsFrameIterations=100, _physicObjectTemplate="Templates/Ghost",
                                   _obstaclesParent="Arena"),
                              line(0.14, (1, 1, 1, 0.95), (1, 0.9, 0.4, 0.25))])
    templates = obj("Templates", children=[
        obj("Ghost", [comp("Rigidbody", _mass=1.0), comp("SphereCollider", _radius=0.5), comp("PhysicObject")]),
    ], active=False)
    return [preview, templates]


def joystick():
    # The pull's range is the base's radius: 210 canvas units, a good thumb's travel on a phone (the
    # throw needs at least half of it in one direction), with the handle shown on the rim beyond.
    # The stick only shows the pull: its images let the finger through to the press area, also
    # where the stick rests between throws.
    return obj("Joystick", [
        fill(),
        comp("Joystick", _base="Canvas/Joystick/Base", _handle="Canvas/Joystick/Base/Handle", _deadZone=0.1,
             _floating=True),
    ], [
        obj("Base", [rect((0, 0), (0, 0), (540, 600), (420, 420)), comp("Image", _color=[1, 1, 1, 0.22], _cornerRadius=210, _raycastTarget=False)],
            [obj("Handle", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)),
                            comp("Image", _color=[1, 1, 1, 0.6], _cornerRadius=75, _raycastTarget=False)])]),
    ], active=False)


def canvas(m, merge, level_count):
    c = drop.canvas(merge, level_count)
    children = c["children"]
    screens = next(ch for ch in children if ch["name"] == "Screens")
    start = next(ch for ch in screens["children"] if ch["name"] == "Start")
    card = start["children"][0]
    # Between the goal word above and the boards and the letter in hand below, which stand lower on
    # the screen than in the drop scene: the camera's fit moves them with the screen's shape, and the
    # card follows the gap they leave (FitBetween), so the word the card's words talk about and the
    # moves it gives stay in sight on a tall phone and on a wide monitor alike.
    card["components"][0]["fields"]["_anchoredPosition"] = [0, 30]
    card["components"].append(comp("FitBetween", _above=[goal_box(m)], _below=boards(m) + [hand_box(m)]))
    for child in card["children"]:
        for cc in child.get("components", []):
            if cc["type"] == "Text" and child["name"] == "Hint":
                cc["fields"]["_text"] = m["hint"].replace("{merge}", merge)
            if cc["type"] == "Text" and child["name"] == "Hint2":
                cc["fields"]["_text"] = m["hint2"]
    if m["number"] == 2:
        # After the press area, so that the press which reaches the area starts the stick too; shown
        # when play starts or resumes (the screen switcher hides it on the other screens).
        children.insert(1, joystick())
        for ch in card["children"]:
            if ch["name"] == "Play":
                ch["components"][2]["fields"]["_onClick"]["_calls"].append(
                    call("Canvas/Joystick", "GameObject.SetActive", bool=True))
    return c


def scene(mechanic, merge):
    m = MECHANICS[mechanic]
    base = drop.scene()
    objects = []
    for o in base["objects"]:
        name = o["name"]
        if name == "Camera":
            o = copy.deepcopy(o)
            o["transform"] = {"position": list(m["camera"]), "euler": list(look_euler(m["camera"], m["look"]))}
            for c in o["components"]:
                if c["type"] == "Camera":
                    c["fields"]["_fieldOfView"] = m["fov"]
                    c["fields"]["_farClip"] = 300.0
            for c in o["components"]:
                if c["type"] == "ViewFit":
                    c["fields"] = view_fit(m)
        elif name == "Arena":
            o = arena(m)
        elif name == "Next Caption":
            o = copy.deepcopy(o)
            # The caption stands on a tile that frames the waiting letter (`board_y`).
            hud_scale = m.get("hud_scale", 1.0)
            o["transform"] = {"position": [m.get("hud_x", LIMIT - 0.2), board_y(m) + 0.73 * hud_scale, -1.6],
                              "scale": [hud_scale] * 3}
            lengthen_tile(o["children"][0])
        elif name == "Spawner":
            o = spawner(mechanic, m)
        elif name == "Canvas":
            o = canvas(m, merge, len(LEVELS[mechanic]))
        elif name == "Levels":
            o = obj("Levels", [comp("LevelManager", _levelTitle="Canvas/Title", _winScreenPhrases=drop.WIN_PHRASES,
                                    _levels=["asset:template/levels/%s/%02d" % (mechanic, i + 1)
                                             for i in range(len(LEVELS[mechanic]))])])
        objects.append(o)
        if name == "Arena":
            objects += sling_parts() if m["number"] == 2 else launcher_parts() if m["number"] == 3 else []
    return {"objects": objects}


def place_hints(scene, m):
    """The launcher's big boards stand just above the alphabet strip, with no room between for the
    tutorial's hint cards: they stand on the boards and the letter in hand instead, over the floor's
    near part, which its letters fly over but never come down on (from the boards to the nearest
    resting row), and over the nearest rows where a phone leaves less room than a card."""
    if m["number"] != 3:
        return scene
    hints = next(o for o in scene["objects"] if o["name"] == "Shell")
    for hint in next(c for c in hints["children"] if c["name"] == "Hints")["children"]:
        card = next(c for c in hint["children"] if c["name"] == "Card")
        card["components"] = [c for c in card["components"] if c["type"] != "WrapBeside"]
        card["components"].append(comp("FitBetween", _above=[rest_box(m)], _below=boards(m) + [hand_box(m)],
                                       _onBelow=True, _margin=20))
    return scene


def write(out):
    for mechanic in MECHANICS:
        out.clear("templates/levels/" + mechanic)
        levels = [puzzle.resolve(dict(design), hits=True) for design in LEVELS[mechanic]]
        for i, design in enumerate(levels):
            out.write_json("templates/levels/%s/%02d.json" % (mechanic, i + 1),
                           level_template(out, mechanic, i + 1, design))
        merge = puzzle.first_merge(levels[0])
        out.write_json("scenes/%s.json" % mechanic,
                       place_hints(add_shell(scene(mechanic, merge), mechanic, merge), MECHANICS[mechanic]))
    # The build list is kept by hand (the menu first, the showcase last); the throwing scenes are
    # added to it should they be missing.
    build = out.read_json("scenes/build.json")
    for mechanic in MECHANICS:
        entry = "scenes/%s.json" % mechanic
        if entry not in build["scenes"]:
            build["scenes"].append(entry)
    out.write_json("scenes/build.json", build, indent=2)
