"""The prop selection before a run, the prop shop and its notice."""
from ..scene import Timeline, button, group, layout, list_view, page_view, scene_file, slider, sprite, text_atlas
from ..art import digits
from . import body_centre, digit_row, ja, pill_button, text_sprite
from .menus import DIM, touch_guard

SLOTS = [  # slot, icon frame, card colour
    (0, "bell1.png", "gold"), (1, "bell2.png", "sky"), (2, "bell3.png", "pink"), (3, "bell4.png", "rose"),
    (4, "FlyBrid0_01.png", "lilac"),
]
PAGE_W, PAGE_H = 760, 480


def _icon(frame, pos, id=None):
    if frame.startswith("FlyBrid"):
        return sprite(frame=frame, position=pos, scale=0.62, id=id)
    return sprite(frame=frame, position=pos, scale=0.55, id=id)


def prop_use(ctx):
    folder = "shopScene/propUse"
    pw, ph = ctx.size("ui/panelProp.png")
    tl = Timeline(60)
    pages = [[], []]
    xs = {0: 127, 1: 380, 2: 633, 3: 253, 4: 506}
    for slot, frame, colour in SLOTS:
        card = f"button/card_{colour}"
        cw, chh = ctx.size(card + ".png")
        kids = [
            _icon(frame, [cw / 2, 196], id=f"icon{slot}"),
            sprite(file="ui/times.png", position=[56, 66]),
            text_atlas("0", "shopScene/propUse/propNum.png", digits.PROP_W, digits.PROP_H, "0", tag=5000 + slot,
                       anchor=[0, 0.5], position=[76, 66], scale=0.75),
            sprite(file="ui/checkMark.png", tag=220 + slot, position=[cw - 30, chh - 30], visible=False),
        ]
        tl.track(f"icon{slot}", "position", [(0, [cw / 2, 196]), (15 + slot * 3, [cw / 2, 206]), (60, [cw / 2, 196])])
        page = 0 if slot < 3 else 1
        pages[page].append(button(card + ".png", card + "_down.png", tag=210 + slot, position=[xs[slot], 250], children=kids))
    view = page_view([PAGE_W, PAGE_H], [layout([PAGE_W, PAGE_H], children=pages[0], position=[0, 0]),
                                        layout([PAGE_W, PAGE_H], children=pages[1], position=[PAGE_W, 0])],
                     tag=80, position=[(pw - PAGE_W) / 2, 640])
    body = [
        text_sprite(ctx, folder, "propText.png", max_w=pw - 200, max_h=130, tag=2000, position=[pw / 2, 1325]),
        text_sprite(ctx, folder, "explainText01.png", max_w=pw - 90, max_h=120, tag=2002, position=[pw / 2, 1200]),
        view,
        button("button/arrowLeft.png", "button/arrowLeft_down.png", tag=1000, position=[52, 880]),
        button("button/arrowRight.png", "button/arrowRight_down.png", tag=1001, position=[pw - 52, 880]),
        text_sprite(ctx, folder, "explainText02.png", max_w=pw - 90, max_h=170, tag=2003, position=[pw / 2, 565]),
        pill_button(ctx, "button/smallLilac", 78, [250, 395]),
        pill_button(ctx, "button/smallPink", 79, [pw - 250, 395]),
        sprite(frame="kittyAction01_10.png", id="kitty", position=[pw / 2, 175], scale=0.8),
        sprite(file="ui/starGold.png", id="star", position=[pw / 2 - 150, 230], scale=0.6),
    ]
    # captions on the two buttons (kept as children so they press with them)
    for node, cap, ctag, pic in ((body[6], "shopText.png", 2001, "button/smallLilac.png"),
                                 (body[7], "startText.png", 2004, "button/smallPink.png")):
        bw, bh = ctx.size(pic)
        cx, cy = body_centre(ctx, pic)
        node["children"] = [text_sprite(ctx, folder, cap, max_w=bw - 60, max_h=bh - 40, tag=ctag, position=[cx, cy])]
    tl.track("kitty", "position", [(0, [pw / 2, 175]), (30, [pw / 2, 188]), (60, [pw / 2, 175])])
    tl.track("star", "scale", [(0, [0.5, 0.5]), (30, [0.8, 0.8]), (60, [0.5, 0.5])])
    tl.track("star", "rotation", [(0, 0), (60, 72)])
    root = group(name="propUseLayer", children=[
        sprite(file="ui/panelProp.png", tag=77, position=[540, 960], children=body)])
    ctx.write("shopScene/propUse/propUseLayer.csb", scene_file(root, sheets=[
        "shopScene/propUse/propNum.plist", "drop/bell.plist", "birdFly/FlyBrid0.plist", "kittyAction/kitty_01.plist"],
        timeline=tl))


LIST_W, LIST_H = 700, 820
PACK_STEP = 230


def shop(ctx, number, language):
    folder = f"text/{language}/shopScene/shop"
    pw, ph = ctx.size("ui/panelShop.png")
    inner_h = PACK_STEP * 5 + 20
    packs = []
    for slot, frame, colour in SLOTS:
        pic = f"button/pack_{colour}"
        w, h = ctx.size(pic + ".png")
        y = inner_h - 10 - PACK_STEP / 2 - slot * PACK_STEP
        kids = [_icon(frame, [110, 112]), sprite(file="ui/times.png", position=[262, 108])]
        kids += digit_row("gameScore%s.png", "10", 420, 108, 76, 0.9)
        kids.append(sprite(file="ui/starGold.png", position=[w - 90, 112], scale=1.1))
        packs.append(button(pic + ".png", pic + "_down.png", tag=600 + slot, position=[LIST_W / 2, y], children=kids))
    title = f"{folder}/shopTitleText.png"
    hint = f"{folder}/shopHintText.png"
    body = [
        sprite(file=title, position=[pw / 2, 1325], scale=_fit(ctx, title, pw - 200, 130)),
        sprite(file=hint, position=[pw / 2, 1215], scale=_fit(ctx, hint, pw - 90, 110)),
        list_view([LIST_W, LIST_H], [LIST_W, inner_h], packs, tag=141, position=[90, 330]),
        slider("ui/sliderBar.png", "ui/sliderProgress.png", "ui/sliderBall.png", 0, tag=523,
               position=[870, 740], rotation=90),
        button("button/back.png", "button/back_down.png", tag=169, position=[130, 200]),
        sprite(frame="kittyAction01_01.png", id="kitty", position=[pw - 170, 190], scale=0.85),
    ]
    tl = Timeline(60)
    tl.track("kitty", "frame", [(0, "kittyAction01_01.png"), (50, "kittyAction01_02.png"), (54, "kittyAction01_01.png")])
    tl.track("kitty", "position", [(0, [pw - 170, 190]), (30, [pw - 170, 200]), (60, [pw - 170, 190])])
    root = group(name=f"shopLayer{number}", children=[
        touch_guard(),
        sprite(file="ui/panelShop.png", tag=139, position=[540, 960], children=body)])
    ctx.write(f"shopScene/shop/shopLayer{number}.csb", scene_file(root, sheets=[
        "drop/bell.plist", "birdFly/FlyBrid0.plist", "number/gameScore.plist", "kittyAction/kitty_01.plist"],
        timeline=tl))


def _fit(ctx, path, max_w, max_h):
    w, h = ctx.size(path)
    s = min(1.0, max_w / w, max_h / h)
    return None if s >= 1.0 else round(s, 3)


def notice(ctx):
    folder = "shopScene/shop"
    pw, ph = ctx.size("ui/panelNotice.png")
    ok = "button/smallPink"
    bw, bh = ctx.size(ok + ".png")
    cx, cy = body_centre(ctx, ok + ".png")
    body = [
        text_sprite(ctx, folder, "uiTatil.png", max_w=pw - 200, max_h=110, tag=2000, position=[pw / 2, 455]),
        text_sprite(ctx, folder, "numThan999.png", max_w=pw - 80, max_h=170, tag=2001, position=[pw / 2, 305]),
        button(ok + ".png", ok + "_down.png", tag=752, position=[pw / 2, 120], children=[
            text_sprite(ctx, folder, "okText.png", max_w=bw - 60, max_h=bh - 40, tag=2002, position=[cx, cy])]),
        sprite(file="ui/starGold.png", id="star", position=[90, ph - 150], scale=0.7),
    ]
    tl = Timeline(60)
    tl.track("star", "rotation", [(0, 0), (60, 72)])
    tl.track("star", "scale", [(0, [0.6, 0.6]), (30, [0.85, 0.85]), (60, [0.6, 0.6])])
    root = group(name="noticeLayer", children=[
        layout([1080, 4000], color=DIM["color"], opacity=DIM["opacity"], position=[0, 0]),
        touch_guard(),
        sprite(file="ui/panelNotice.png", tag=748, position=[540, 960], children=body)])
    ctx.write("shopScene/shop/noticeLayer.csb", scene_file(root, timeline=tl))


def build(ctx):
    prop_use(ctx)
    shop(ctx, 1, "Japanese")
    shop(ctx, 3, "English")
    notice(ctx)
