"""The game scene's files: the scene layout, combo display, kitty, bird and catch effects."""
import math

from ..palette import SPARK
from ..scene import Timeline, group, scene_file, sprite
from . import ja, pill_button

HUD_Y = 1850


def game_layer(ctx):
    # The life icons hang under the height label, so they follow it when the game
    # moves the labels for the window's height.
    icons = [sprite(file="ui/lifeIcon.png", tag=55, id="life1", position=[42, -58], visible=False),
             sprite(file="ui/lifeIcon.png", tag=56, id="life2", position=[138, -58], visible=False)]
    root = group(name="gameLayer", children=[
        sprite(file=ja("gameScene", "scoreText.png"), tag=101, position=[40, HUD_Y], anchor=[0, 0.5]),
        sprite(file=ja("gameScene", "heightText.png"), tag=100, position=[40, HUD_Y - 92], anchor=[0, 0.5],
               children=icons),
        pill_button(ctx, "button/pause", 210, [996, HUD_Y - 6]),
    ])
    tl = Timeline(60)
    for i, target in enumerate(("life1", "life2")):
        o = i * 4
        tl.track(target, "scale", [(0, [1, 1]), (8 + o, [1.16, 1.16]), (16 + o, [0.96, 0.96]), (24 + o, [1, 1]), (60, [1, 1])])
    ctx.write("gameScene/gameLayer.csb", scene_file(root, sheets=["number/scoreNum.plist"], timeline=tl))


def batter_show(ctx):
    # The panel is placed by its own origin; the picture runs to the right of it and the
    # combo number (comboNum.csb) ends just left of it.
    root = group(name="batterShow", children=[
        sprite(file="ui/starPink.png", id="spark", position=[-8, 44], scale=0.6, z=-1),
        sprite(file="text/English/gameScene/combo.png", tag=11, position=[0, 0], anchor=[0, 0.5]),
    ])
    ctx.write("gameScene/batterShow.csb", scene_file(root, sheets=["number/combo.plist"]))


def combo_num(ctx):
    root = group(name="comboNum", children=[group(tag=44, id="digits", position=[-20, 0])])
    tl = Timeline(20)
    tl.track("digits", "scale", [(0, [1.9, 1.9]), (7, [0.88, 0.88]), (12, [1.08, 1.08]), (16, [0.98, 0.98]), (20, [1, 1])])
    tl.track("digits", "position", [(0, [-20, 26]), (7, [-20, -4]), (12, [-20, 3]), (20, [-20, 0])])
    tl.track("digits", "opacity", [(0, 60), (5, 255), (20, 255)])
    ctx.write("gameScene/comboNum.csb", scene_file(root, timeline=tl))


def kitty(ctx):
    root = group(name="kitty", children=[sprite(frame="kittyAction01_01.png", id="kitty")])
    tl = Timeline(100)
    fr = lambda n: "kittyAction01_%02d.png" % n
    tl.track("kitty", "frame", [
        # falling 0-15
        (0, fr(5)), (4, fr(6)), (8, fr(5)), (12, fr(6)),
        # standing 20-45, a blink near the end
        (20, fr(1)), (38, fr(2)), (42, fr(1)),
        # fast climb 50-60
        (50, fr(7)), (53, fr(8)), (56, fr(7)), (59, fr(8)),
        # take-off and catch 65-80
        (65, fr(3)), (69, fr(4)),
        # landing 85-100
        (85, fr(9)), (90, fr(10)), (97, fr(1)),
    ])
    tl.track("kitty", "scale", [
        (0, [1, 1]), (15, [1, 1]),
        (20, [1, 1]), (32, [1.03, 0.97]), (45, [1, 1]),
        (50, [0.95, 1.06]), (55, [0.97, 1.03]), (60, [0.95, 1.06]),
        (65, [1.1, 0.9]), (69, [0.9, 1.12]), (74, [1.04, 0.97]), (80, [1, 1]),
        (85, [1.12, 0.88]), (90, [0.97, 1.04]), (95, [1, 1]), (100, [1, 1]),
    ])
    tl.track("kitty", "rotation", [
        (0, -8), (8, 8), (15, -8),
        (20, 0), (45, 0),
        (50, -3), (55, 3), (60, -3),
        (65, 0), (72, -6), (80, 0),
        (85, 0), (100, 0),
    ])
    tl.track("kitty", "position", [
        (0, [0, 0]), (15, [0, 0]),
        (20, [0, 0]), (32, [0, 3]), (45, [0, 0]),
        (50, [0, 0]), (53, [-3, 4]), (56, [3, 0]), (60, [0, 0]),
        (65, [0, -8]), (70, [0, 10]), (80, [0, 0]),
        (85, [0, -10]), (92, [0, 0]), (100, [0, 0]),
    ])
    ctx.write("kittyAction/kitty_01.csb", scene_file(root, sheets=["kittyAction/kitty_01.plist"], timeline=tl))


# Where a caught bell's middle is relative to its hanging point, in the units of the
# effect and bird files (the game scales those nodes by 2.0 and 0.6, and catches at
# 0.5 x 0.6 x the bell's height below the hanging point).
BELL_MIDDLE = 0.5 * 0.6 * 230


def bird(ctx):
    dy = -BELL_MIDDLE / 0.6
    root = group(name="bird", children=[
        group(tag=40, id="body", position=[0, dy], children=[sprite(frame="FlyBrid0_01.png", id="bird")]),
    ])
    tl = Timeline(35)
    keys = [(i * 3, "FlyBrid0_%02d.png" % (i % 6 + 1)) for i in range(12)]
    tl.track("bird", "frame", keys)
    tl.track("body", "position", [(0, [0, dy]), (9, [0, dy + 10]), (18, [0, dy]), (27, [0, dy + 10]), (35, [0, dy])])
    tl.track("bird", "rotation", [(0, -3), (18, 3), (35, -3)])
    ctx.write("birdFly/birdFly.csb", scene_file(root, sheets=["birdFly/FlyBrid0.plist"], timeline=tl))


def crash_effect(ctx, name, colour):
    dy = -BELL_MIDDLE / 2.0
    kids = [
        sprite(frame="crashGlow.png", id="glow", color=colour, scale=0.4),
        sprite(frame="crashRing.png", id="ring", color=colour, scale=0.25),
    ]
    tl = Timeline(25)
    tl.track("glow", "scale", [(0, [0.4, 0.4]), (6, [1.3, 1.3]), (16, [1.6, 1.6])])
    tl.track("glow", "opacity", [(0, 255), (5, 230), (16, 0), (25, 0)])
    tl.track("ring", "scale", [(0, [0.25, 0.25]), (10, [0.85, 0.85]), (20, [1.1, 1.1])])
    tl.track("ring", "opacity", [(0, 255), (10, 200), (20, 0), (25, 0)])
    n = 8
    shapes = ["crashStar.png", "crashStar5.png"]
    if name == "pink":
        shapes = ["crashHeart.png", "crashStar.png"]
    for i in range(n):
        a = i * 2 * math.pi / n + (0.2 if i % 2 else 0)
        r = 86 if i % 2 == 0 else 64
        sid = f"s{i}"
        kids.append(sprite(frame=shapes[i % 2], id=sid, color=[255, 255, 255] if i % 4 == 3 else colour, scale=0.3))
        end = [r * math.cos(a), r * math.sin(a)]
        tl.track(sid, "position", [(0, [0, 0]), (9, [end[0] * 0.8, end[1] * 0.8]), (25, end)])
        tl.track(sid, "scale", [(0, [0.3, 0.3]), (7, [1.0, 1.0]), (25, [0.3, 0.3])])
        tl.track(sid, "rotation", [(0, 0), (25, 150 if i % 2 else -150)])
        tl.track(sid, "opacity", [(0, 255), (14, 255), (25, 0)])
    root = group(name=f"{name}CrashEffect", children=[group(id="fx", position=[0, dy], children=kids)])
    ctx.write(f"crashEffect/{name}CrashEffect.csb", scene_file(root, sheets=["crashEffect/crashEffect.plist"], timeline=tl))


def build(ctx):
    game_layer(ctx)
    batter_show(ctx)
    combo_num(ctx)
    kitty(ctx)
    bird(ctx)
    for name in ("gold", "write", "pink", "red"):
        crash_effect(ctx, name, list(SPARK[name]))
