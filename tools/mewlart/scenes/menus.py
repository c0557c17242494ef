"""Start menu, terms panel, pause menu and game-over screen."""
from ..scene import Timeline, button, group, layout, scene_file, sprite
from . import body_centre, ja, pill_button, text_sprite

DIM = dict(color=[70, 40, 80], opacity=110)


def touch_guard():
    """A clear button over the whole window, under a panel's own widgets: it takes the
    touches that miss them, so the screen underneath gets none."""
    return button("ui/blank.png", anchor=[0, 0], position=[0, 0], size=[1080, 4000], name="touchGuard")


def logo(ctx):
    tw, th = ctx.text.both("startScene", "logoText.png")
    root = group(name="logo", children=[
        sprite(file="ui/logoPlaque.png", id="plaque", position=[0, 0]),
        sprite(frame="bell1.png", id="bellL", anchor=[0.5, 1], position=[-400, 230], scale=0.62, rotation=-8),
        sprite(frame="bell3.png", id="bellR", anchor=[0.5, 1], position=[420, 200], scale=0.5, rotation=8),
        sprite(file=ja("startScene", "logoText.png"), tag=1077, id="title", position=[0, 0]),
        sprite(frame="kittyAction01_01.png", id="kitty", position=[300, 250], scale=0.72),
        sprite(file="ui/starGold.png", id="star1", position=[-330, -150], scale=0.8),
        sprite(file="ui/starPink.png", id="star2", position=[-110, 230], scale=0.7),
        sprite(file="ui/starGold.png", id="star3", position=[360, -170], scale=0.6),
        sprite(file="ui/starPink.png", id="star4", position=[140, -200], scale=0.55),
    ])
    tl = Timeline(50)
    tl.track("bellL", "rotation", [(0, -10), (25, 10), (50, -10)])
    tl.track("bellR", "rotation", [(0, 9), (25, -9), (50, 9)])
    tl.track("title", "scale", [(0, [1, 1]), (12, [1.03, 0.97]), (25, [0.98, 1.02]), (38, [1.01, 0.99]), (50, [1, 1])])
    tl.track("plaque", "position", [(0, [0, 0]), (25, [0, 6]), (50, [0, 0])])
    tl.track("kitty", "frame", [(0, "kittyAction01_01.png"), (40, "kittyAction01_02.png"), (45, "kittyAction01_01.png")])
    tl.track("kitty", "position", [(0, [300, 250]), (25, [300, 260]), (50, [300, 250])])
    for i, sid in enumerate(("star1", "star2", "star3", "star4")):
        base = [0.8, 0.7, 0.6, 0.55][i]
        small, big = [base * 0.6] * 2, [base * 1.15] * 2
        a, b = (small, big) if i % 2 == 0 else (big, small)
        tl.track(sid, "scale", [(0, a), (25, b), (50, a)])
        tl.track(sid, "rotation", [(0, 0), (50, 72 if i % 2 == 0 else -72)])
    ctx.write("startScene/logoNode.csb", scene_file(root, sheets=["drop/bell.plist", "kittyAction/kitty_01.plist"], timeline=tl))


START_BUTTONS = [
    # tag, caption tag, picture, caption, y
    (100, 200, "button/pillPink", "startText.png", 1110),
    (101, 201, "button/pillSky", "rankText.png", 930),
    (102, 202, "button/pillMint", "helpText.png", 770),
    (103, 203, "button/pillLilac", "moreGameText.png", 610),
]


def _caption(ctx, folder, name, picture, tag=None, **kw):
    """A caption centred on a button's face, scaled down if either language's picture
    would not fit on it."""
    w, h = ctx.size(picture)
    cx, cy = body_centre(ctx, picture)
    return text_sprite(ctx, folder, name, max_w=w - 70, max_h=h - 44, tag=tag, position=[cx, cy], **kw)


def _own_button(ctx, base, tag, position, caption):
    """A button of a file that carries its own language's caption."""
    b = pill_button(ctx, base, tag, position)
    w, h = ctx.size(base + ".png")
    cw, ch = ctx.size(caption)
    cx, cy = body_centre(ctx, base + ".png")
    s = min(1.0, (w - 70) / cw, (h - 44) / ch)
    b["children"] = [sprite(file=caption, position=[cx, cy], scale=None if s >= 1 else round(s, 3))]
    return b


def buttons(ctx):
    kids = []
    for tag, ctag, pic, cap, y in START_BUTTONS:
        b = pill_button(ctx, pic, tag, [540, y])
        b["children"] = [_caption(ctx, "startScene", cap, pic + ".png", ctag)]
        kids.append(b)
    ctx.write("startScene/buttonNode.csb", scene_file(group(name="buttonNode", children=kids)))


def treaty(ctx, number, language):
    folder = "startScene"
    text = f"text/{language}/{folder}/treatyText.png"
    tw, th = ctx.size(text)
    pw, ph = ctx.size("ui/panelTreaty.png")
    body_top = ph - 70 - 10       # the panel's face below its ears, in its own coordinates
    text_y = body_top - 90 - th / 2
    panel = sprite(file="ui/panelTreaty.png", tag=32, position=[540, 960], children=[
        sprite(file="ui/starGold.png", id="star", position=[pw - 110, body_top - 40], scale=0.7),
        sprite(file="ui/starPink.png", id="star2", position=[110, body_top - 40], scale=0.6),
        sprite(file=text, position=[pw / 2, text_y], id="terms"),
        _own_button(ctx, "button/wideSky", 37, [pw / 2, 330], f"text/{language}/{folder}/treatyLinkText.png"),
        group(id="agreeBox", position=[pw / 2, 160], children=[
            _own_button(ctx, "button/widePink", 40, [0, 0], f"text/{language}/{folder}/agreeText.png"),
        ]),
    ])
    root = group(name=f"treatyLayer{number}", children=[
        layout([1080, 4000], color=DIM["color"], opacity=DIM["opacity"], position=[0, 0]),
        touch_guard(),
        panel,
    ])
    tl = Timeline(60)
    tl.track("agreeBox", "scale", [(0, [1, 1]), (30, [1.05, 1.05]), (60, [1, 1])])
    tl.track("star", "rotation", [(0, 0), (60, 72)])
    tl.track("star", "scale", [(0, [0.6, 0.6]), (30, [0.85, 0.85]), (60, [0.6, 0.6])])
    tl.track("star2", "scale", [(0, [0.75, 0.75]), (30, [0.5, 0.5]), (60, [0.75, 0.75])])
    ctx.write(f"startScene/treatyLayer{number}.csb", scene_file(root, timeline=tl))


# Pause buttons, placed around the pause panel's centre (dyButton.csb is attached there).
PAUSE = {
    # Continue is 20 units taller than the others: 160 keeps the same 15-unit gap to Retry.
    "continue": (269, 301, "button/pillPink", "continueGameText.png", (0, 160)),
    "again": (280, 302, "button/pillMint", "againText.png", (0, -15)),
    "help": (274, 300, "button/pillSky", "helpText.png", (0, -180)),
    "exit": (282, 303, "button/pillLilac", "exitText.png", (0, -345)),
}
SOUND_AT = (300, 380)


def pause(ctx):
    pw, ph = ctx.size("ui/panelPause.png")
    cx, cy = pw / 2, ph / 2
    # the napping kitty fits between the panel's bow and the Continue pill
    kids = [sprite(frame="kittyAction01_02.png", id="nap", position=[cx, ph - 175], scale=0.68)]
    for key in ("continue", "again", "help"):
        tag, ctag, pic, cap, (dx, dy) = PAUSE[key]
        bx, by = body_centre(ctx, pic + ".png")
        w, h = ctx.size(pic + ".png")
        # captions of the buttons in dyButton.csb, drawn above that node
        kids.append(text_sprite(ctx, "pauseLayer", cap, max_w=w - 70, max_h=h - 44, tag=ctag, z=5,
                                position=[cx + dx, cy + dy + (by - h / 2)]))
    tag, ctag, pic, cap, (dx, dy) = PAUSE["exit"]
    exit_button = pill_button(ctx, pic, tag, [cx + dx, cy + dy])
    exit_button["children"] = [_caption(ctx, "pauseLayer", cap, pic + ".png", ctag)]
    kids.append(exit_button)
    # The panel starts above the window; the game drops it in. Frames 50-80 fly it out.
    panel = sprite(file="ui/panelPause.png", tag=257, position=[540, 2900], children=kids)
    root = group(name="pauseLayer", children=[group(id="fly", children=[panel])])
    tl = Timeline(80)
    tl.track("fly", "position", [(0, [0, 0]), (50, [0, 0]), (57, [0, -70]), (80, [0, 2800])])
    tl.track("nap", "frame", [(0, "kittyAction01_02.png"), (80, "kittyAction01_02.png")])
    ctx.write("pauseLayer/pauseLayer.csb", scene_file(root, sheets=["kittyAction/kitty_01.plist"], timeline=tl))


def dy_button(ctx):
    kids = []
    for key in ("continue", "again", "help"):
        tag, ctag, pic, cap, (dx, dy) = PAUSE[key]
        kids.append(group(id=f"box_{key}", position=[dx, dy], children=[
            button(pic + ".png", pic + "_down.png", tag=tag, position=[0, 0])]))
    kids.append(group(id="box_sound", position=list(SOUND_AT), children=[
        button("button/sound.png", "button/sound_down.png", tag=264, position=[0, 0]),
        sprite(file="ui/soundOff.png", tag=273, position=[0, 7], z=2, visible=False),
    ]))
    root = group(name="dyButton", children=kids)
    tl = Timeline(60)
    tl.track("box_sound", "rotation", [(0, -6), (30, 6), (60, -6)])
    ctx.write("pauseLayer/dyButton.csb", scene_file(root, timeline=tl))


def _over_rows(ctx, top):
    """Centre heights of the four rows of the game-over panel, from top down. Each
    number gets a line of its own under its label: the digits grow leftward from the
    unit picture and a 9-digit number reaches past the label's right end, so they must
    not share its height. Answers {name: y} and the lowest edge used."""
    label_h = lambda d: max(ctx.size(f"text/{lang}/overLayer/{d}.png")[1] for lang in ("Japanese", "English"))
    tally_h = ctx.frame("gameScore0.png")[1]
    best_h = ctx.frame("bestNum0.png")[1]
    _, div_h = ctx.size("ui/divider.png")
    y = top
    ys = {}

    def take(name, h, gap_after):
        nonlocal y
        ys[name] = y - h / 2
        y -= h + gap_after

    take("height", label_h(2), 2)
    take("heightDigits", tally_h, 12)
    take("score", label_h(3), 2)
    take("scoreDigits", tally_h, 10)
    take("divider", div_h, 10)
    take("bestHeight", label_h(4), 2)
    take("bestHeightDigits", best_h, 12)
    take("bestScore", label_h(5), 2)
    take("bestScoreDigits", best_h, 0)
    return ys, y


def over_layer(ctx):
    pw, ph = ctx.size("ui/panelOver.png")
    cx = pw / 2
    lbl = lambda d: ja("overLayer", f"{d}.png")
    left = 96
    ys, lowest = _over_rows(ctx, 950)
    _, button_h = ctx.size("button/smallPink.png")
    button_y = min(175, lowest - 8 - button_h / 2)
    kids = [
        group(tag=180, id="turn", position=[cx, 1050], children=[sprite(file="ui/rays.png", scale=0.62)]),
        sprite(frame="kittyAction01_10.png", id="kitty", position=[cx, 1050], scale=0.95),
        sprite(file="ui/starGold.png", id="st1", position=[cx - 190, 1110], scale=0.7),
        sprite(file="ui/starPink.png", id="st2", position=[cx + 200, 1000], scale=0.7),
        text_sprite(ctx, "overLayer", "1.png", max_w=pw - 260, max_h=130, tag=1000, id="title", position=[cx, 1240]),
        # the run
        sprite(file=lbl(2), tag=1001, position=[left, ys["height"]], anchor=[0, 0.5]),
        sprite(file="ui/metre.png", tag=1863, position=[800, ys["heightDigits"]]),
        sprite(file=lbl(3), tag=1002, position=[left, ys["score"]], anchor=[0, 0.5]),
        sprite(file=lbl(8), tag=1007, position=[758, ys["scoreDigits"]], anchor=[0, 0.5]),
        sprite(file="ui/divider.png", position=[cx, ys["divider"]]),
        # the best of all runs
        sprite(file=lbl(4), tag=1003, position=[left, ys["bestHeight"]], anchor=[0, 0.5]),
        sprite(file="ui/metreBest.png", tag=612, position=[800, ys["bestHeightDigits"]]),
        sprite(file=lbl(5), tag=1004, position=[left, ys["bestScore"]], anchor=[0, 0.5]),
        sprite(file=lbl(9), tag=1008, position=[770, ys["bestScoreDigits"]], anchor=[0, 0.5]),
        pill_button(ctx, "button/smallPink", 501, [cx - 205, button_y]),
        pill_button(ctx, "button/smallLilac", 500, [cx + 205, button_y]),
    ]
    kids[-2]["children"] = [_caption(ctx, "overLayer", "6.png", "button/smallPink.png", 1005)]
    kids[-1]["children"] = [_caption(ctx, "overLayer", "7.png", "button/smallLilac.png", 1006)]
    panel = sprite(file="ui/panelOver.png", tag=282, position=[540, 960], children=kids)
    root = group(name="overLayer", children=[panel])
    tl = Timeline(60)
    tl.track("kitty", "position", [(0, [cx, 1050]), (30, [cx, 1064]), (60, [cx, 1050])])
    tl.track("title", "scale", [(0, [1, 1]), (15, [1.04, 0.97]), (30, [1, 1]), (60, [1, 1])])
    tl.track("st1", "scale", [(0, [0.5, 0.5]), (30, [0.85, 0.85]), (60, [0.5, 0.5])])
    tl.track("st2", "scale", [(0, [0.85, 0.85]), (30, [0.5, 0.5]), (60, [0.85, 0.85])])
    tl.track("st1", "rotation", [(0, 0), (60, 72)])
    ctx.write("overLayer/overLayer.csb", scene_file(root, sheets=["kittyAction/kitty_01.plist", "number/gameScore.plist",
                                                               "number/bestNum.plist"], timeline=tl))


def build(ctx):
    logo(ctx)
    buttons(ctx)
    treaty(ctx, 1, "Japanese")
    treaty(ctx, 2, "English")
    pause(ctx)
    dy_button(ctx)
    over_layer(ctx)
