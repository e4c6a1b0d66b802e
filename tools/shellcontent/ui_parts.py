"""The pieces of interface every shell generator writes: rect transforms, text, images, buttons
with their calls, and scene objects, as the scene files spell them."""


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"_anchorMin": list(amin), "_anchorMax": list(amax),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size), "_pivot": list(pivot)}}


def fill():
    return rect((0, 0), (1, 1))


def text(s, size, color=(1, 1, 1, 1), align=4):
    return {"type": "Text", "fields": {"_text": s, "_font": "asset:font/bold", "_fontSize": size,
                                       "_alignment": align, "_color": list(color)}}


def image(color, radius=0.0, sprite=None, catches=True):
    f = {"_color": list(color), "_cornerRadius": radius}
    if sprite:
        f["_sprite"] = sprite
        f["_preserveAspect"] = True
    if not catches:
        f["_raycastTarget"] = False
    return {"type": "Image", "fields": f}


def call(target, method, **arg):
    c = {"_target": target, "_method": method}
    for k, v in arg.items():
        c["_" + k] = v
    return c


def button(calls):
    return {"type": "Button", "fields": {"_onClick": {"_calls": calls}}}


def obj(name, components, children=None, active=True, layer=None, transform=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    o["components"] = components
    if children:
        o["children"] = children
    return o
