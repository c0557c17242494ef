"""The two help pages: every bell, the bird, the combo and the height."""
from ..scene import Timeline, button, group, layout, page_view, scene_file, sprite
from . import digit_row, text_sprite

FOLDER = "helpScnen"
PAGE_W, PAGE_H = 900, 1340
ROW_1 = [  # kind, text tag, file, points tag, points
    (1, 233, "helpGoldText.png", 2000, "100"),
    (2, 1004, "helpWriteText.png", 2001, "300"),
    (3, 235, "helpPinkText.png", 2002, "200"),
    (4, 234, "helpRedText.png", 2003, "500"),
]
ROW_2 = [
    (5, 237, "helpBlackText.png", 2004, "-500"),
    (6, 238, "helpBirdText.png", 2005, "0"),
]
TEXT_X = 210
TEXT_W = PAGE_W - TEXT_X - 30


PLATE_GAP = 10     # a text to its own Points plate
SECTION_GAP = 36   # a plate to the next heading: clearly wider, so each plate reads as its bell's
PAGE1_TOP = 1170   # under the title
PAGE2_TOP = 1300
PAGE_BOTTOM = 8


def _paths(name):
    return [f"text/{lang}/{FOLDER}/{name}" for lang in ("Japanese", "English")]


def _text_scale(ctx):
    """One scale for every bell's text, so the page reads evenly: the tallest of them
    (either language) fits 196 units high, all fit the column, and page 1's four
    sections fit between the title and the page's foot with their gaps."""
    names = [r[2] for r in ROW_1 + ROW_2]
    paths = [p for n in names for p in _paths(n)]
    w = max(ctx.size(p)[0] for p in paths)
    h = max(ctx.size(p)[1] for p in paths)
    _, ph = ctx.size("ui/pointPlate.png")
    texts = sum(_tallest(ctx, r[2]) for r in ROW_1)
    fixed = len(ROW_1) * (PLATE_GAP + ph) + (len(ROW_1) - 1) * SECTION_GAP
    s = min(1.0, 196 / h, TEXT_W / w, (PAGE1_TOP - PAGE_BOTTOM - fixed) / texts)
    return None if s >= 1.0 else round(s, 3)


def _tallest(ctx, name):
    return max(ctx.size(p)[1] for p in _paths(name))


def _row(ctx, kind, tag, name, ptag, points, top, tl):
    """One section from its top edge down: text (top-aligned, so the heading line
    stays put whichever language is shown), then its Points plate just under the
    taller of the two pictures. Answers the nodes and the section's bottom edge."""
    scale = _text_scale(ctx)
    text_h = _tallest(ctx, name) * (scale or 1.0)
    pw, ph = ctx.size("ui/pointPlate.png")
    plate_y = top - text_h - PLATE_GAP - ph / 2
    bottom = plate_y - ph / 2
    mid = (top + bottom) / 2
    icon_id = f"icon{kind}"
    if kind == 6:
        icon = sprite(frame="FlyBrid0_01.png", id=icon_id, position=[105, mid - 4], scale=0.62)
        tl.track(icon_id, "position", [(0, [105, mid - 4]), (30, [105, mid + 8]), (60, [105, mid - 4])])
    else:
        icon = sprite(frame=f"bell{kind}.png", id=icon_id, anchor=[0.5, 1], position=[105, mid + 76], scale=0.62)
        tl.track(icon_id, "rotation", [(0, -8), (30, 8), (60, -8)])
    label = text_sprite(ctx, FOLDER, "pointText.png", max_w=pw - 220, max_h=ph - 14, tag=ptag,
                        anchor=[0, 0.5], position=[26, ph / 2])
    plate = sprite(file="ui/pointPlate.png", anchor=[0, 0.5], position=[TEXT_X, plate_y],
                   children=[label] + digit_row("bestNum%s.png", points, pw - 26, ph / 2, 52, 0.8))
    text = sprite(file=f"text/Japanese/{FOLDER}/{name}", tag=tag, anchor=[0, 1], position=[TEXT_X, top],
                  scale=scale)
    return [icon, text, plate], bottom


def _sections(ctx, rows, top, tl):
    nodes = []
    for row in rows:
        part, bottom = _row(ctx, *row, top, tl)
        nodes += part
        top = bottom - SECTION_GAP
    return nodes, top + SECTION_GAP


def help_layer(ctx):
    tl = Timeline(60)
    p0 = [text_sprite(ctx, FOLDER, "uiHelpText.png", max_w=PAGE_W - 60, max_h=140, tag=1000, id="title",
                      position=[PAGE_W / 2, 1260])]
    nodes, _ = _sections(ctx, ROW_1, PAGE1_TOP, tl)
    p0 += nodes
    p1, _ = _sections(ctx, ROW_2, PAGE2_TOP, tl)
    # the combo: each bell in a row scores more
    y = 560
    for i, x in enumerate((120, 300, 480)):
        p1.append(sprite(frame="bell1.png", anchor=[0.5, 1], position=[x, y + 60], scale=0.45, id=f"cb{i}"))
        tl.track(f"cb{i}", "rotation", [(0, -6 if i % 2 else 6), (30, 6 if i % 2 else -6), (60, -6 if i % 2 else 6)])
        pts = str(100 * (i + 1))
        p1.append(sprite(file="ui/plus.png", position=[x - 30 - 21 * len(pts), y + 104], scale=0.7))
        p1 += digit_row("bestNum%s.png", pts, x + 21 * len(pts) - 18, y + 104, 52, 0.8)
    p1 += digit_row("combo%s.png", "3", 640, y - 20, 72)
    p1.append(sprite(file="text/English/gameScene/combo.png", anchor=[0, 0.5], position=[652, y - 20], scale=0.7, id="combo"))
    tl.track("combo", "scale", [(0, [0.7, 0.7]), (10, [0.78, 0.78]), (20, [0.7, 0.7]), (60, [0.7, 0.7])])
    # the height: the kitty climbs, the metres count up
    y = 230
    p1.append(sprite(frame="kittyAction01_04.png", id="climber", position=[150, y], scale=0.8))
    tl.track("climber", "position", [(0, [150, y - 14]), (30, [150, y + 16]), (60, [150, y - 14])])
    p1.append(sprite(frame="bell2.png", anchor=[0.5, 1], position=[300, y + 150], scale=0.36))
    p1 += digit_row("scoreNum%s.png", "2000", 690, y, 54)
    p1.append(sprite(frame="scoreNumm.png", position=[717, y]))
    p1.append(sprite(frame="FlyBrid0_02.png", position=[820, y + 80], scale=0.45, id="minibird"))
    tl.track("minibird", "frame", [(0, "FlyBrid0_02.png"), (6, "FlyBrid0_04.png"), (12, "FlyBrid0_06.png"),
                                   (18, "FlyBrid0_02.png"), (24, "FlyBrid0_04.png"), (30, "FlyBrid0_06.png"),
                                   (36, "FlyBrid0_02.png"), (42, "FlyBrid0_04.png"), (48, "FlyBrid0_06.png"),
                                   (54, "FlyBrid0_02.png")])
    pages = [layout([PAGE_W, PAGE_H], children=p0, position=[0, 0]),
             layout([PAGE_W, PAGE_H], children=p1, position=[PAGE_W, 0])]
    root = group(name="helpLayer", children=[
        layout([980, 1600], tag=1423, anchor=[0.5, 0.5], position=[540, 960], children=[
            sprite(file="ui/panelHelp.png", position=[490, 800])]),
        page_view([PAGE_W, PAGE_H], pages, tag=26, position=[90, 330]),
        button("button/back.png", "button/back_down.png", tag=43, position=[150, 240]),
        button("button/tab1.png", "button/tab1_down.png", tag=44, position=[470, 240]),
        button("button/tab2.png", "button/tab2_down.png", tag=46, position=[610, 240]),
    ])
    ctx.write("helpScene/helpLayer.csb", scene_file(root, sheets=[
        "drop/bell.plist", "birdFly/FlyBrid0.plist", "number/bestNum.plist", "number/combo.plist",
        "number/scoreNum.plist", "kittyAction/kitty_01.plist"], timeline=tl))


def build(ctx):
    help_layer(ctx)
