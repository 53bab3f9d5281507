# Writes demo/package/Scenes/LevelMap.scene.json (five worlds of twelve levels in a paged, masked
# scroll view): python3 demo/tools/make_level_map.py > demo/package/Scenes/LevelMap.scene.json
import json
ids = iter(range(1, 100000))
def nid(): return next(ids)
def color(r,g,b,a=1): return {"r":r,"g":g,"b":b,"a":a}
def obj(name, comps, children=(), active=True):
    return {"id": nid(), "name": name, "active": active, "tag": "Untagged", "layer": 5 if name else 0,
            "components": comps, "children": list(children)}
def comp(t, fields=None):
    c = {"type": t, "id": nid(), "enabled": True}
    if fields: c["fields"] = fields
    return c
def rect(**f): return comp("Engine.RectTransform", f)
def image(c): return comp("Engine.Image", {"color": c})
def text(s, size, c=color(1,1,1), style=0, align=4): return comp("Engine.Text", {"text": s, "fontSize": size, "fontStyle": style, "alignment": align, "color": c})

worlds = [("Meadow", color(0.36,0.70,0.38)), ("Orchard", color(0.90,0.55,0.25)), ("Harbour", color(0.25,0.55,0.85)),
          ("Canyon", color(0.78,0.36,0.30)), ("Glacier", color(0.62,0.80,0.92))]
pages = []
level = 1
for w,(name,c) in enumerate(worlds):
    nodes = []
    for i in range(12):
        done = w == 0 or (w == 1 and i < 5)
        nodes.append(obj(f"Level{level}", [rect(sizeDelta=[200,200]),
                     image(color(1,0.85,0.35) if done else color(0.95,0.95,0.95,0.85))],
                     [obj("Number", [rect(anchorMin=[0,0], anchorMax=[1,1], sizeDelta=[0,0]),
                                     text(str(level), 72, color(0.2,0.2,0.25), 1)])]))
        level += 1
    grid = obj("Levels", [rect(anchorMin=[0,0], anchorMax=[1,1], sizeDelta=[-100,-360], anchoredPosition=[0,-80]),
                          comp("Engine.GridLayoutGroup", {"cellSize": [200,200], "spacing": [60,70], "constraint": 1,
                                                          "constraintCount": 3, "childAlignment": 4})], nodes)
    title = obj("Title", [rect(anchorMin=[0,1], anchorMax=[1,1], pivot=[0.5,1], sizeDelta=[0,200], anchoredPosition=[0,-40]),
                          text(f"World {w+1} · {name}", 84, color(1,1,1), 1)])
    pages.append(obj(f"Page{w+1}", [rect(sizeDelta=[900,0]), image(c)],
                     [obj("Frame", [rect(anchorMin=[0,0], anchorMax=[1,1], sizeDelta=[-40,-40]), image(color(0,0,0,0.18))]), title, grid]))

content = obj("Content", [rect(anchorMin=[0,0], anchorMax=[0,1], pivot=[0,0.5], sizeDelta=[4500,0]),
                          comp("Engine.HorizontalLayoutGroup", {"childControlWidth": False, "childControlHeight": True,
                                                                "childForceExpandWidth": False, "childForceExpandHeight": True}),
                          comp("Engine.ContentSizeFitter", {"horizontalFit": 2})], pages)
handle = obj("Handle", [rect(sizeDelta=[0,0]), image(color(1,1,1,0.9))])
slide = obj("Sliding Area", [rect(anchorMin=[0,0], anchorMax=[1,1], sizeDelta=[0,0])], [handle])
bar_comp = comp("Engine.Scrollbar", {"handleRect": {"ref": handle["id"]}, "transition": 0, "size": 0.2})
bar = obj("Scrollbar", [rect(anchorMin=[0.5,0.5], anchorMax=[0.5,0.5], sizeDelta=[900,36], anchoredPosition=[0,-790]),
                        image(color(1,1,1,0.2)), bar_comp], [slide])
map_obj = obj("Map", [rect(sizeDelta=[900,1400], anchoredPosition=[0,40]), image(color(0.1,0.12,0.18)),
                      comp("Engine.RectMask2D"),
                      comp("PageScrollRect", {"m_Content": {"ref": content["id"]}, "m_Horizontal": True, "m_Vertical": False,
                                              "m_page": 5, "m_HorizontalScrollbar": {"ref": bar_comp["id"]}})], [content])
heading = obj("Heading", [rect(anchorMin=[0,1], anchorMax=[1,1], pivot=[0.5,1], sizeDelta=[0,180], anchoredPosition=[0,-40]),
                          text("Level Map", 96, color(1,1,1), 1)])
hint = obj("Hint", [rect(anchorMin=[0,0], anchorMax=[1,0], pivot=[0.5,0], sizeDelta=[0,120], anchoredPosition=[0,60]),
                    text("Swipe to page through the worlds", 48, color(0.8,0.85,0.95))])
canvas = obj("Canvas", [comp("Engine.RectTransform"), comp("Engine.Canvas", {"renderMode": 0}),
                        comp("Engine.CanvasScaler", {"uiScaleMode": 1, "referenceResolution": [1080,2070], "matchWidthOrHeight": 1}),
                        comp("Engine.GraphicRaycaster")], [heading, map_obj, bar, hint])
camera = obj("Camera", [comp("Engine.Camera", {"orthographic": True, "orthographicSize": 1035,
                                               "backgroundColor": color(0.05,0.07,0.12)})])
camera["transform"] = {"position": [0,0,-10], "rotation": [0,0,0], "scale": [1,1,1]}
events = obj("EventSystem", [comp("Engine.EventSystem"), comp("Engine.StandaloneInputModule")])
for o in (camera, events): o["layer"] = 0
print(json.dumps({"objects": [camera, events, canvas]}, ensure_ascii=False, separators=(",", ":")))
