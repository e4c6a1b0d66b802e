"""The pieces every content module builds scene and template files from, spelled the way the files
spell them: objects, components, rect transforms, text, buttons with their calls, panels and the
blocks of an arena. A builder writes a key only when it is given, in the order the files keep."""


def obj(name, components=None, children=(), position=None, euler=None, scale=None, transform=None, tag=None,
        layer=None, active=None):
    """An object. Its transform is either `transform`, written as given, or built from `position`,
    `euler` and `scale` (as floats, positions and scales to 4 places). `components` is written
    whenever it is given, even empty; `children` only when there are some."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if transform is None:
        transform = {}
        if position is not None:
            transform["position"] = [round(float(v), 4) for v in position]
        if euler is not None:
            transform["euler"] = [float(v) for v in euler]
        if scale is not None:
            transform["scale"] = [round(float(v), 4) for v in scale]
    elif position is not None or euler is not None or scale is not None:
        raise ValueError("%s: a transform, or a position, euler and scale, not both" % name)
    if transform:
        o["transform"] = transform
    if components is not None:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


# ---------------------------------------------------------------------------------------------
# The interface.


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", _anchorMin=list(anchor_min), _anchorMax=list(anchor_max),
                _anchoredPosition=list(pos), _sizeDelta=list(size), _pivot=list(pivot))


def fill():
    return rect((0, 0), (1, 1))


def text(value, size, color=(1, 1, 1, 1), align=4):
    return comp("Text", _text=value, _font="asset:font/bold", _fontSize=size, _alignment=align,
                _color=list(color))


def image(color, radius=0.0, sprite=None, catches=True):
    """A rounded image; `catches=False` lets a press through to whatever lies below it."""
    f = {"_color": list(color), "_cornerRadius": radius}
    if sprite:
        f["_sprite"] = sprite
        f["_preserveAspect"] = True
    if not catches:
        f["_raycastTarget"] = False
    return {"type": "Image", "fields": f}


def call(target, method, **arg):
    """One call of an event: `call("Levels", "LevelManager.NextLevel")`; an argument by its kind,
    `call(path, "GameObject.SetActive", bool=True)`."""
    c = {"_target": target, "_method": method}
    for k, v in arg.items():
        c["_" + k] = v
    return c


def event(*calls):
    return {"_calls": list(calls)}


def clicks(*calls):
    """A Button component making the calls when pressed."""
    return comp("Button", _onClick=event(*calls))


def label(name, value, size, anchor, pos, box, color=(1, 1, 1, 1), align=4):
    return obj(name, [rect(anchor, anchor, pos, box), text(value, size, color, align)])


def button(name, caption, anchor, pos, size, color, on_click, font=80, active=None, radius=None):
    """A labelled button object; `on_click` is an `event`. Round-ended unless `radius` is given."""
    r = radius if radius is not None else size[1] / 2
    return obj(name,
               [rect(anchor, anchor, pos, size), comp("Image", _color=list(color), _cornerRadius=r),
                comp("Button", _onClick=on_click)],
               [obj("Label", [fill(), text(caption, font)])],
               active=active)


def safe(o):
    """The object's anchors taken within the safe area: a notch or a rounded corner never covers it."""
    o["components"].insert(1, comp("SafeArea"))
    return o


def panel(name, anchor_min, anchor_max, color, children, components=(), active=None, radius=0):
    comps = [rect(anchor_min, anchor_max), comp("Image", _color=list(color), _cornerRadius=radius)]
    comps += list(components)
    return obj(name, comps, children, active=active)


# ---------------------------------------------------------------------------------------------
# The world.

# The layer of everything a letter lands on.
LANDING_LAYER = 6


def mesh(mesh_name, material, shadow=False):
    return [comp("MeshFilter", _mesh="asset:mesh/" + mesh_name),
            comp("MeshRenderer", _material="asset:material/" + material, _contactShadow=shadow)]


def solid(name, position, scale, material, layer=LANDING_LAYER, visible=True, tag=None, mesh_name="rounded_box"):
    """A block of the arena: a look (unless invisible) and a collider the particles feel."""
    comps = mesh(mesh_name, material) if visible else []
    comps += [comp("BoxCollider", _size=[1, 1, 1]), comp("ColliderAdapter")]
    return obj(name, comps, position=position, scale=scale, layer=layer, tag=tag)
