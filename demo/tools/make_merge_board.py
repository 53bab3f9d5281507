# Writes the merge game's scenes: the board screen and a boot scene that opens it once the texts are in.
#   python3 demo/tools/make_merge_board.py demo/package/Scenes
# The board is a grid of cells; each cell holds an item picture and its tier number. Items are drawn
# shapes (a tinted square with an inner face) so the board stays legible at any size.
import json, sys, os

COLS, ROWS, CELL, GAP = 4, 5, 210, 24
ids = iter(range(1, 100000))
def nid(): return next(ids)
def color(r, g, b, a=1): return {"r": r, "g": g, "b": b, "a": a}
def obj(name, comps, children=(), active=True):
    return {"id": nid(), "name": name, "active": active, "tag": "Untagged", "layer": 5,
            "components": comps, "children": list(children)}
def comp(t, fields=None):
    c = {"type": t, "id": nid(), "enabled": True}
    if fields: c["fields"] = fields
    return c
def rect(**f): return comp("Engine.RectTransform", f)
def image(c, target=True): return comp("Engine.Image", {"color": c, "raycastTarget": target})
def text(s, size, c=color(1, 1, 1), style=0, align=4):
    return comp("Engine.Text", {"text": s, "fontSize": size, "fontStyle": style, "alignment": align, "color": c,
                                "raycastTarget": False})
def fill(**f): return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], **f)
def band(y, height): return rect(anchorMin=[0, y], anchorMax=[1, y], sizeDelta=[-80, height])

def cell(row, col):
    x = (col - (COLS - 1) / 2) * (CELL + GAP)
    y = ((ROWS - 1) / 2 - row) * (CELL + GAP)
    label = obj("Label", [fill(), text("", 84, color(0.16, 0.12, 0.1), 1)])
    face = obj("Face", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-44, -44]), image(color(1, 1, 1, 0.35), False)])
    item = obj("Item", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-20, -20]), image(color(1, 1, 1), False)],
               [face, label], active=False)
    return obj(f"Cell_{row}_{col}", [rect(sizeDelta=[CELL, CELL], anchoredPosition=[x, y]),
                                    image(color(0.93, 0.88, 0.76)), comp("LuaEventTrigger")], [item])

board_w, board_h = COLS * (CELL + GAP) + GAP, ROWS * (CELL + GAP) + GAP
board = obj("Board", [rect(anchorMin=[0.5, 0.47], anchorMax=[0.5, 0.47], sizeDelta=[board_w, board_h]),
                      image(color(0.55, 0.42, 0.3))], [cell(r, c) for r in range(ROWS) for c in range(COLS)])
ghost = obj("DragGhost", [rect(sizeDelta=[CELL - 20, CELL - 20]), image(color(1, 1, 1, 0.85), False)],
            [obj("Label", [fill(), text("", 84, color(0.16, 0.12, 0.1), 1)])], active=False)
banner = obj("Finished", [rect(anchorMin=[0, 0.47], anchorMax=[1, 0.47], sizeDelta=[0, 360]), image(color(0.1, 0.3, 0.16, 0.92))],
             [obj("Text", [fill(), text("", 80, color(1, 0.95, 0.7), 1)])], active=False)
inventory = obj("Inventory", [rect(anchorMin=[0.5, 0.12], anchorMax=[0.5, 0.12], sizeDelta=[board_w, 160]),
                              image(color(0.3, 0.24, 0.2))],
                [obj("Goal", [fill(), text("", 52, color(1, 0.9, 0.6))])])
canvas = obj("BoardCanvas", [comp("Engine.RectTransform"), comp("Engine.Canvas", {"renderMode": 0}),
                             comp("Engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": [1080, 2070],
                                                          "matchWidthOrHeight": 1}),
                             comp("Engine.GraphicRaycaster")],
             [obj("Title", [band(0.93, 140), text("", 88, color(1, 1, 1), 1)]),
              obj("Score", [band(0.86, 90), text("", 60, color(1, 0.85, 0.4), 1)]),
              obj("Language", [rect(anchorMin=[1, 1], anchorMax=[1, 1], sizeDelta=[260, 90],
                                    anchoredPosition=[-160, -75]), image(color(1, 1, 1, 0.15)), comp("LuaEventTrigger")],
                  [obj("Text", [fill(), text("", 40)])]),
              board, inventory, banner, ghost])
camera = obj("boardCamera", [comp("Engine.Camera", {"orthographic": True, "orthographicSize": 1035,
                                                    "backgroundColor": color(0.36, 0.62, 0.36)})])
screen = obj("input", [comp("LuaComponent", {"m_type": "Game.BoardScreen"})])
screen["layer"] = 0
scene = {"objects": [camera, screen, canvas]}

out = sys.argv[1]
with open(os.path.join(out, "MergeBoard.scene.json"), "w") as f:
    json.dump(scene, f, ensure_ascii=False)
with open(os.path.join(out, "Boot.scene.json")) as f:
    boot = json.load(f)
for o in boot["objects"]:
    for c in o["components"]:
        if c["type"] == "Player.LocalizationBootStage":
            c["fields"]["screenScene"] = "MergeBoard"
with open(os.path.join(out, "MergeBoot.scene.json"), "w") as f:
    json.dump(boot, f, ensure_ascii=False)
