#!/usr/bin/env python3
"""Writes the merge game's content: the templates (the board screen, a board cell, an item) and
their pictures (one per item tier, the cell's), below the content's Assets/Game.
  python3 demo/tools/make_merge_board.py [demo/content/Assets/Game]
The game instantiates the templates through the object pool and puts the pictures on them, so the
screen is built at run time: the board lays its cells out itself. The pictures are drawn shapes (a
tinted rounded square with a lighter face and a highlight), legible at any size."""
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder left in the source tree by the import below
from make_loading_pictures import write_png  # noqa: E402

COLS, ROWS, CELL, GAP = 4, 5, 210, 24
ITEM = 190
# One colour a tier: from seedling green to golden fruit (the game names the same list).
TIER_COLORS = [
    (0.62, 0.86, 0.42), (0.36, 0.74, 0.36), (0.96, 0.78, 0.3), (0.95, 0.55, 0.25),
    (0.86, 0.3, 0.3), (0.7, 0.36, 0.78), (0.36, 0.6, 0.92), (1, 0.86, 0.2),
]


def color(r, g, b, a=1):
    return {"r": r, "g": g, "b": b, "a": a}


def obj(name, comps, children=(), active=True):
    o = {"name": name, "layer": 5, "components": comps, "children": list(children)}
    if not active:
        o["active"] = False
    return o


def comp(kind, fields=None, cid=None):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    if cid is not None:
        c["id"] = cid
    return c


def rect(**fields):
    return comp("Engine.RectTransform", fields)


def image(c, target=True):
    return comp("Engine.Image", {"color": c, "raycastTarget": target})


def text(s, size, c=color(1, 1, 1), style=0, align=4, cid=None):
    return comp("Engine.Text", {"text": s, "fontSize": size, "fontStyle": style, "alignment": align, "color": c,
                                "raycastTarget": False}, cid)


def fill(inset=0):
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-inset, -inset])


def band(y, height):
    return rect(anchorMin=[0, y], anchorMax=[1, y], sizeDelta=[-80, height])


def board_screen():
    board_w, board_h = COLS * (CELL + GAP) + GAP, ROWS * (CELL + GAP) + GAP
    language = obj("Language", [rect(anchorMin=[1, 1], anchorMax=[1, 1], sizeDelta=[260, 90],
                                     anchoredPosition=[-160, -75]),
                                image(color(1, 1, 1, 0.15)), comp("LuaEventTrigger")],
                   [obj("Text", [fill(), text("", 40)])])
    board = obj("Board", [rect(anchorMin=[0.5, 0.47], anchorMax=[0.5, 0.47], sizeDelta=[board_w, board_h]),
                          image(color(0.55, 0.42, 0.3))])
    inventory = obj("Inventory", [rect(anchorMin=[0.5, 0.12], anchorMax=[0.5, 0.12], sizeDelta=[board_w, 160]),
                                  image(color(0.3, 0.24, 0.2))],
                    [obj("Goal", [fill(), text("", 52, color(1, 0.9, 0.6))])])
    banner = obj("Finished", [rect(anchorMin=[0, 0.47], anchorMax=[1, 0.47], sizeDelta=[0, 360]),
                              image(color(0.1, 0.3, 0.16, 0.92))],
                 [obj("Text", [fill(), text("", 80, color(1, 0.95, 0.7), 1)])], active=False)
    # The dragged item rides on it, above everything else.
    ghost = obj("DragGhost", [rect(sizeDelta=[CELL, CELL])], active=False)
    version = obj("Version", [band(0.025, 50), text("", 30, color(0.85, 0.95, 0.8, 0.8), cid=1),
                              comp("DebugInfo", {"infoText": {"ref": 1}})])
    return obj("BoardCanvas", [comp("Engine.RectTransform"), comp("Engine.Canvas", {"renderMode": 0}),
                               comp("Engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": [1080, 2070],
                                                            "matchWidthOrHeight": 1}),
                               comp("Engine.GraphicRaycaster")],
               [obj("Title", [band(0.93, 140), text("", 88, color(1, 1, 1), 1)]),
                obj("Score", [band(0.86, 90), text("", 60, color(1, 0.85, 0.4), 1)]),
                language, board, inventory, banner, version, ghost])


def cell():
    return obj("Cell", [rect(sizeDelta=[CELL, CELL]), image(color(1, 1, 1)), comp("LuaEventTrigger")])


def item():
    return obj("Item", [fill(20), image(color(1, 1, 1), False)],
               [obj("Label", [fill(), text("", 84, color(0.16, 0.12, 0.1), 1)])])


def rounded_square(size, radius, inside):
    """pixel(x, y) of a square with rounded corners; inside(x, y, d) colours a pixel d pixels from the edge."""
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), size - radius)
        cy = min(max(y + 0.5, radius), size - radius)
        corner = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
        edge = min(x + 0.5, y + 0.5, size - x - 0.5, size - y - 0.5)
        d = radius - corner if corner > 0 else edge
        if d <= 0:
            return b"\0\0\0\0"
        r, g, b = inside(x, y, d)
        alpha = min(1.0, d)  # a one-pixel soft rim
        return bytes(int(min(1, max(0, c)) * 255) for c in (r, g, b)) + bytes([int(alpha * 255)])
    return pixel


def item_picture(tint):
    def inside(x, y, d):
        if d < 12:
            return tint
        face = tuple(c + (1 - c) * 0.35 for c in tint)
        # A soft light from the top left on the face.
        shine = max(0.0, 1 - ((x - ITEM * 0.32) ** 2 + (y - ITEM * 0.28) ** 2) ** 0.5 / (ITEM * 0.45)) * 0.18
        return tuple(c + (1 - c) * shine for c in face)
    return rounded_square(ITEM, 22, inside)


def cell_picture():
    base = (0.93, 0.88, 0.76)
    def inside(x, y, d):
        shade = 0.04 if d < 6 else 0.0
        return tuple(c - shade for c in base)
    return rounded_square(CELL, 14, inside)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "content/Assets/Game")
    (out / "Items").mkdir(parents=True, exist_ok=True)
    for name, template in (("BoardScreen", board_screen()), ("Cell", cell()), ("Item", item())):
        (out / f"{name}.prefab").write_text(json.dumps({"objects": [template]}, indent=1, ensure_ascii=False) + "\n")
    for tier, tint in enumerate(TIER_COLORS, start=1):
        write_png(out / "Items" / f"item_{tier}.png", ITEM, ITEM, item_picture(tint))
    write_png(out / "cell.png", CELL, CELL, cell_picture())


if __name__ == "__main__":
    main()
