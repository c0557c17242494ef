"""Every picture and sprite sheet the game and its scene files use."""
import json

from .atlas import Sheet
from .svg import Doc
from .art import kitty, bells, bird, effects, digits, scenery, ui, sky
from .palette import LINE, GOLD, PINK, PINK_DEEP, WHITE

# Buttons: picture name -> (kind, size, colour[, icon])
PILLS = {
    "button/pillPink": (600, 170, "pink"), "button/pillSky": (540, 150, "sky"), "button/pillMint": (540, 150, "mint"),
    "button/pillLilac": (540, 150, "lilac"), "button/pillGold": (560, 150, "gold"), "button/pillPeach": (540, 150, "peach"),
    "button/smallPink": (380, 140, "pink"), "button/smallLilac": (380, 130, "lilac"), "button/smallSky": (600, 130, "sky"),
    "button/smallMint": (360, 130, "mint"), "button/wideSky": (600, 130, "sky"), "button/widePink": (600, 150, "pink"),
}
ROUNDS = {
    "button/pause": (130, "gold", "pause"), "button/sound": (130, "sky", "sound"), "button/back": (124, "mint", "back"),
    "button/arrowLeft": (104, "lilac", "left"), "button/arrowRight": (104, "lilac", "right"),
    "button/tab1": (116, "peach", "one"), "button/tab2": (116, "peach", "two"),
}
PANELS = {
    "ui/panelTreaty": (900, 1300, "pink"), "ui/panelPause": (820, 1000, "sky"), "ui/panelOver": (900, 1420, "pink"),
    "ui/panelHelp": (980, 1600, "mint"), "ui/panelProp": (960, 1500, "gold"), "ui/panelShop": (960, 1500, "lilac"),
    "ui/panelNotice": (820, 640, "peach"),
}


def pressed_name(base):
    return base + "_down.png"


def build_pictures(ctx):
    # --- sprite sheets named by the game ------------------------------------------
    s = Sheet("number/scoreNum.plist", "number/scoreNum.png")
    for name, doc in sorted(digits.score_frames().items()):
        s.add(name, doc)
    ctx.sheet(s)
    s = Sheet("drop/bell.plist", "drop/bell.png")
    for name, doc in sorted(bells.bell_frames().items()):
        s.add(name, doc)
    ctx.sheet(s)
    s = Sheet("drop/ufo.plist", "drop/ufo.png")
    for name, doc in sorted(bells.ufo_frames().items()):
        s.add(name, doc)
    ctx.sheet(s)
    s = Sheet("birdFly/FlyBrid0.plist", "birdFly/FlyBrid0.png")
    for name, doc in sorted(bird.frames().items()):
        s.add(name, doc)
    ctx.sheet(s)
    for plist, frames in (("number/combo.plist", digits.combo_frames()), ("number/gameScore.plist", digits.tally_frames()),
                          ("number/bestNum.plist", digits.best_frames())):
        s = Sheet(plist, plist.replace(".plist", ".png"))
        for name, doc in sorted(frames.items()):
            s.add(name, doc)
        ctx.sheet(s)
    # The prop stock digits: one picture serves both as the text atlases' character map
    # and as the texture of propNum.plist (a frame per digit).
    cmap = digits.prop_charmap()
    ctx.picture("shopScene/propUse/propNum.png", cmap)
    frames = {f"propNum{c}.png": {"x": i * digits.PROP_W, "y": 0, "w": digits.PROP_W, "h": digits.PROP_H}
              for i, c in enumerate(digits.DIGITS)}
    from . import plist
    ctx.write("shopScene/propUse/propNum.plist", plist.dumps({"frames": frames,
                                                              "metadata": {"texture": "shopScene/propUse/propNum.png"}}))
    ctx.sheets["shopScene/propUse/propNum.plist"] = "shopScene/propUse/propNum.png"
    for name in frames:
        ctx.frames[name] = ("shopScene/propUse/propNum.plist", digits.PROP_W, digits.PROP_H)

    # --- sheets of our own ------------------------------------------------------------
    s = Sheet("kittyAction/kitty_01.plist", "kittyAction/kitty_01.png")
    for name, doc in sorted(kitty.frames().items()):
        s.add(name, doc)
    ctx.sheet(s)
    # White pieces tinted by the effect files: white under the clear pixels too, so
    # their edges stay clean when the effects are drawn enlarged.
    s = Sheet("crashEffect/crashEffect.plist", "crashEffect/crashEffect.png", matte="#ffffff")
    for name, doc in sorted(effects.crash_frames().items()):
        s.add(name, doc)
    ctx.sheet(s)

    # --- pictures named by the game -------------------------------------------------------
    ctx.picture("kittyAction/light.png", ui.halo())
    for k in range(1, 6):
        ctx.picture(f"background/clould/{k}.png", scenery.cloud(k))
    for k in (3, 4, 5):
        ctx.picture(f"background/gameBackground/planet{k}.png", scenery.planet(k))
    ctx.picture("button/close1.png", ui.round_button(128, "pink", "close", prefix="close"))
    ctx.picture("ui/loading.png", loading(), density=2)

    # --- scenery --------------------------------------------------------------------------
    ctx.picture("background/gameBackground/town.png", scenery.town(), density=2)
    climb, top = scenery.climb_sky()
    for i in range(scenery.PIECE_COUNT):
        y0 = top - (scenery.PIECES_FROM + (i + 1) * scenery.PIECE_H)
        ctx.picture(f"background/gameBackground/sky{i + 1}.png", climb, density=2,
                    view=(0, y0, 1080, scenery.PIECE_H))
    ctx.picture("background/house.png", scenery.house())
    ctx.picture("background/tower.png", scenery.tower())
    ctx.picture("background/tree.png", scenery.tree())
    tw, th = ctx.text.both("gameScene", "houseText.png")
    ctx.picture("background/namePlate.png", scenery.name_plate(max(240, tw + 64), max(84, th + 34)))
    # particle textures (white: the particle files tint them)
    ctx.picture("background/clould/snow.png", effects.glow(64, "psnow", core=0.35))
    ctx.picture("background/clould/starParticle.png", effects.star4(64, "pstar"))
    ctx.picture("background/clould/meteor.png", effects.glow(64, "pmeteor", core=0.2))

    # --- menus ------------------------------------------------------------------------------
    for base, (w, h, colour) in PILLS.items():
        ctx.picture(base + ".png", ui.pill(w, h, colour, prefix="p"))
        ctx.picture(pressed_name(base), ui.pill(w, h, colour, pressed=True, prefix="p"))
    for base, (d, colour, icon) in ROUNDS.items():
        ctx.picture(base + ".png", ui.round_button(d, colour, icon, prefix="r"))
        ctx.picture(pressed_name(base), ui.round_button(d, colour, icon, pressed=True, prefix="r"))
    for base, (w, h, colour) in PANELS.items():
        ctx.picture(base + ".png", ui.panel(w, h, colour, prefix="pn"))
    for colour in ("gold", "sky", "pink", "rose", "lilac"):  # the props' colours (shop.SLOTS)
        ctx.picture(f"button/card_{colour}.png", ui.card(240, 300, colour, prefix="c"))
        ctx.picture(f"button/card_{colour}_down.png", ui.card(240, 300, colour, pressed=True, prefix="c"))
        ctx.picture(f"button/pack_{colour}.png", ui.card(660, 200, colour, prefix="k"))
        ctx.picture(f"button/pack_{colour}_down.png", ui.card(660, 200, colour, pressed=True, prefix="k"))
    ctx.picture("ui/checkMark.png", ui.check_mark())
    ctx.picture("ui/soundOff.png", ui.sound_off())
    ctx.picture("ui/lifeIcon.png", ui.life_icon())
    ctx.picture("ui/rays.png", ui.rays())
    ctx.picture("ui/starGold.png", ui.deco_star(70, GOLD, prefix="sg"))
    ctx.picture("ui/starPink.png", ui.deco_star(56, PINK, prefix="sp"))
    ctx.picture("ui/sliderBar.png", ui.slider_bar(760, 34, "cream", "sbar"))
    ctx.picture("ui/sliderProgress.png", ui.slider_bar(760, 34, "pink", "sprog"))
    ctx.picture("ui/sliderBall.png", ui.slider_ball())
    ctx.picture("ui/times.png", digits.small_sign("\u00d7", 40, 56, "times", size=50))
    ctx.picture("ui/plus.png", digits.small_sign("+", 40, 56, "plus", size=54))
    ctx.picture("ui/metre.png", digits.glyph("m", 84, 104, "mt", digits.TALLY, stroke=9, white_rim=3, size=78))
    ctx.picture("ui/blank.png", Doc(4, 4, prefix="blank"))
    ctx.picture("ui/metreBest.png", digits.glyph("m", 48, 72, "mb", digits.BEST, stroke=8, size=56))
    ctx.picture("ui/pointPlate.png", ui.plate(420, 76, "cream", prefix="pp"))
    ctx.picture("ui/logoPlaque.png", logo_plaque())
    ctx.picture("ui/divider.png", divider(700))


def loading():
    """The loading picture: the kitty leaping toward a bell on a dusk sky."""
    W, H = 1080, 2400
    doc = Doc(W, H, prefix="load")
    doc.add(f'<rect width="{W}" height="{H}" fill="{sky.gradient(doc, 1800)}"/>')
    glow = doc.radial([(0, ("#fff6e6", 0.9)), (1, ("#fff6e6", 0))])
    doc.add(f'<circle cx="540" cy="1150" r="520" fill="{glow}"/>')
    for cx, cy, s in ((220, 1700, 1.1), (900, 1500, 0.9), (300, 760, 0.8), (860, 620, 1.0)):
        doc.add(scenery._puff(cx, cy, s, "#ffffff", 0.7))
    k = kitty.kitty("loadkitty", eyes="happy", mouth="open", arms="up", squash=(0.94, 1.06), tail=-14, legs="kick")
    doc.defs += k.defs
    doc.add(f'<g transform="translate(540,1230) scale(2.2) translate(-120,-120)">' + "".join(k.body) + "</g>")
    b = bells.bell(1)
    doc.defs += b.defs
    doc.add(f'<g transform="translate(560,640) scale(1.2) rotate(-10) translate(-100,0)">' + "".join(b.body) + "</g>")
    for i, x in enumerate((470, 540, 610)):
        doc.add(f'<circle cx="{x}" cy="1620" r="{16 if i == 1 else 13}" fill="#ffffff" stroke="{LINE}" stroke-width="5"/>')
    return doc


def logo_plaque():
    """A fluffy cloud plaque that the title sits on."""
    W, H = 1000, 470
    doc = Doc(W, H, prefix="plaque")
    body = doc.linear([(0, "#ffffff"), (1, "#ffe6ef")], x1=0, y1=0, x2=0, y2=H, units="userSpaceOnUse")
    blobs = [(150, 270, 120), (300, 190, 140), (500, 165, 150), (700, 190, 140), (850, 270, 120), (500, 300, 150),
             (260, 320, 110), (740, 320, 110)]
    out = []
    for x, y, r in blobs:
        out.append(f'<circle cx="{x}" cy="{y}" r="{r + 6}" fill="{LINE}"/>')
    for x, y, r in blobs:
        out.append(f'<circle cx="{x}" cy="{y + 10}" r="{r}" fill="#f4c6d6"/>')
    for x, y, r in blobs:
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{body}"/>')
    out.append(f'<path d="M250,130 Q320,80 400,92" fill="none" stroke="#ffffff" stroke-width="16" stroke-linecap="round"/>')
    doc.add(*out)
    return doc


def divider(w):
    doc = Doc(w, 24, prefix="div")
    doc.add(f'<path d="M12,12 H{w - 12}" stroke="#f4c6d6" stroke-width="6" stroke-linecap="round" stroke-dasharray="1 16"/>',
            f'<circle cx="{w / 2}" cy="12" r="9" fill="{PINK}" stroke="{LINE}" stroke-width="3"/>')
    return doc
