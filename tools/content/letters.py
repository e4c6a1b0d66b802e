"""Gives every letter template its colour: one hue per grade, a rainbow from A to Z and the digits
after it, each made light enough to stand out against the arena floor the four scenes share.

The hue and saturation of a grade are the table's; only the lightness is raised, in small steps,
until the letter's contrast with the floor (the usual relative-luminance ratio) reaches
MIN_CONTRAST. The letters are drawn in the gummy material, the lit jelly with light through the
body. Each template also gets the camera-facing copy of its character (FacingLabel). The rest of a
letter template (its shape, its soft body) is made by hand; this step rewrites only its material
and adds the label, so it runs first and the levels copy the coloured letters.
"""

import colorsys

FLOOR = "5a45d8"  # the arena floor of every mechanic (tools.content.drop, tools.content.throw)
MIN_CONTRAST = 3.1  # a little over 3:1, so rounding the colour to bytes never drops it under

# The hue of each grade, as a colour at full strength.
HUES = {
    "A": "eb3434", "B": "4bfa7e", "C": "a937fa", "D": "ebd646", "E": "37d9fa", "F": "fa4baa",
    "G": "61eb34", "H": "524bfa", "I": "fa7837", "J": "46ebad", "K": "ea37fa", "L": "d5fa4b",
    "M": "348feb", "N": "fa4b6f", "O": "37fa48", "P": "8446eb", "Q": "fab937", "R": "4bfaf3",
    "S": "eb34bc", "T": "9bfa4b", "U": "3757fa", "V": "eb5b46", "W": "37fa89", "X": "c74bfa",
    "Y": "eaeb34", "Z": "4bc6fa",
    "0": "fa3788", "1": "5aeb46", "2": "5837fa", "3": "fa9c4b", "4": "34ebbe", "5": "fa4bf2",
    "6": "b8fa37", "7": "4683eb", "8": "fa3746", "9": "4bfa70",
}


def rgb(hex6):
    return tuple(int(hex6[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def luminance(c):
    lin = [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def readable(hex6, floor=FLOOR):
    h, l, s = colorsys.rgb_to_hls(*rgb(hex6))
    c = rgb(hex6)
    while contrast(c, rgb(floor)) < MIN_CONTRAST and l < 0.98:
        l = min(0.98, l + 0.01)
        c = colorsys.hls_to_rgb(h, l, s)
    return "".join("%02x" % round(x * 255) for x in c)


def write(out):
    for name in out.source_names("templates/letters"):
        character = name[:-5]
        if not name.endswith(".json") or character not in HUES:
            continue
        rel = "templates/letters/" + name
        data = out.read_json(rel)
        colour = readable(HUES[character])
        for c in data["object"]["components"]:
            if c["type"] == "SkinnedMeshRenderer":
                c["fields"]["_material"] = "asset:material/gummy_" + colour
        # The character again, facing the camera, for when the letter lies turned round.
        components = data["object"]["components"]
        if not any(c["type"] == "FacingLabel" for c in components):
            components.append({"type": "FacingLabel"})
        out.write_json(rel, data, indent=2)
