"""Bells (bell1-5: gold, white, pink, red, black) and flying saucers (ufo1-4). Each
hangs from the middle of its top edge, where a ribbon ties it."""
from ..palette import BELL, RIBBON, LINE, INK, PINK, WHITE, GOLD, GOLD_DEEP
from ..svg import Doc, darken, lighten, mix

BELL_W, BELL_H = 200, 230
UFO_W, UFO_H = 240, 200

BODY = ("M100,40 C62,40 46,70 44,108 C42,148 32,168 16,184 Q8,194 20,198 L180,198 "
        "Q192,194 184,184 C168,168 158,148 156,108 C154,70 138,40 100,40 Z")


def _ribbon(colour, dark):
    edge = darken(colour, 0.35) if colour != "#ffffff" else "#d9a9bd"
    return (
        f'<path d="M100,0 L100,20" stroke="{edge}" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M94,26 L76,58 L88,56 L94,66 Z" fill="{colour}" stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"/>'
        f'<path d="M106,26 L124,58 L112,56 L106,66 Z" fill="{colour}" stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"/>'
        f'<path d="M100,24 C84,8 62,8 62,24 C62,40 84,38 100,28 Z" fill="{colour}" stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"/>'
        f'<path d="M100,24 C116,8 138,8 138,24 C138,40 116,38 100,28 Z" fill="{colour}" stroke="{edge}" stroke-width="3.5" stroke-linejoin="round"/>'
        f'<path d="M70,22 Q78,16 88,20" fill="none" stroke="{WHITE}" stroke-width="3" stroke-linecap="round" opacity="0.7"/>'
        f'<ellipse cx="100" cy="26" rx="9" ry="8" fill="{colour}" stroke="{edge}" stroke-width="3.5"/>'
    )


def bell(kind):
    main, deep, pale = BELL[kind]
    doc = Doc(BELL_W, BELL_H, prefix=f"bell{kind}")
    line = LINE if kind != 5 else "#2a2236"
    body = doc.linear([(0, pale), (0.35, main), (1, deep)], x1=0, y1=0, x2=1, y2=0.3)
    rim = doc.linear([(0, main), (1, deep)], x1=0, y1=0, x2=1, y2=0)
    out = [
        f'<circle cx="100" cy="210" r="15" fill="{deep}" stroke="{line}" stroke-width="4.5"/>',
        f'<circle cx="95" cy="205" r="4.5" fill="{WHITE}" opacity="0.6"/>',
        f'<path d="{BODY}" fill="{body}" stroke="{line}" stroke-width="5" stroke-linejoin="round"/>',
        f'<path d="M22,188 Q100,206 178,188 L180,198 Q100,212 20,198 Z" fill="{rim}" stroke="{line}" '
        f'stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M50,160 Q100,172 150,160" fill="none" stroke="{deep}" stroke-width="5" stroke-linecap="round" opacity="0.55"/>',
        # gloss
        f'<path d="M70,58 C56,70 54,96 54,120 C54,136 50,150 44,160 C62,148 66,126 66,106 C66,84 70,68 78,58 Z" '
        f'fill="{WHITE}" opacity="0.75"/>',
        f'<circle cx="128" cy="68" r="6" fill="{WHITE}" opacity="0.8"/>',
    ]
    # a small face: content bells smile, the black one scowls
    if kind == 5:
        out += [
            f'<path d="M66,112 L90,122" stroke="#ffd3e0" stroke-width="5" stroke-linecap="round"/>',
            f'<path d="M134,112 L110,122" stroke="#ffd3e0" stroke-width="5" stroke-linecap="round"/>',
            f'<ellipse cx="82" cy="134" rx="7" ry="9" fill="#ffe8ef"/>',
            f'<ellipse cx="118" cy="134" rx="7" ry="9" fill="#ffe8ef"/>',
            f'<path d="M88,160 Q100,150 112,160" fill="none" stroke="#ffe8ef" stroke-width="4.5" stroke-linecap="round"/>',
        ]
    else:
        eye = INK
        out += [
            f'<ellipse cx="80" cy="130" rx="7" ry="9" fill="{eye}"/>',
            f'<ellipse cx="120" cy="130" rx="7" ry="9" fill="{eye}"/>',
            f'<circle cx="78" cy="126" r="2.8" fill="{WHITE}"/>',
            f'<circle cx="118" cy="126" r="2.8" fill="{WHITE}"/>',
            f'<ellipse cx="66" cy="146" rx="10" ry="6" fill="{PINK}" opacity="0.8"/>',
            f'<ellipse cx="134" cy="146" rx="10" ry="6" fill="{PINK}" opacity="0.8"/>',
            f'<path d="M92,146 Q100,154 108,146" fill="none" stroke="{eye}" stroke-width="4" stroke-linecap="round"/>',
        ]
    out.append(_ribbon(RIBBON[kind], deep))
    doc.add(*out)
    return doc


def ufo(kind):
    main, deep, pale = BELL[kind]
    doc = Doc(UFO_W, UFO_H, prefix=f"ufo{kind}")
    glass = doc.radial([(0, ("#ffffff", 0.95)), (0.6, ("#d9f1ff", 0.85)), (1, ("#9fd0f2", 0.9))], cx=0.38, cy=0.3, r=0.8)
    body = doc.linear([(0, pale), (0.45, main), (1, deep)], x1=0, y1=0, x2=0, y2=1)
    under = doc.linear([(0, deep), (1, darken(deep, 0.2))], x1=0, y1=0, x2=0, y2=1)
    out = [
        # antenna
        f'<path d="M120,34 L120,14" stroke="{LINE}" stroke-width="5" stroke-linecap="round"/>',
        f'<circle cx="120" cy="12" r="9" fill="{RIBBON[kind] if kind != 3 else PINK}" stroke="{LINE}" stroke-width="4"/>',
        # dome with a kitten pilot peeking out
        f'<path d="M66,100 C66,56 90,34 120,34 C150,34 174,56 174,100 Z" fill="{glass}" stroke="{LINE}" stroke-width="5"/>',
        f'<path d="M98,72 L104,56 L112,68 Z M128,68 L136,56 L142,72 Z" fill="#fffdfb" stroke="{LINE}" stroke-width="3" stroke-linejoin="round"/>',
        f'<path d="M94,100 C94,80 104,68 120,68 C136,68 146,80 146,100 Z" fill="#fffdfb" stroke="{LINE}" stroke-width="3"/>',
        f'<circle cx="110" cy="86" r="4.5" fill="{INK}"/><circle cx="130" cy="86" r="4.5" fill="{INK}"/>',
        f'<ellipse cx="104" cy="94" rx="5" ry="3" fill="{PINK}"/><ellipse cx="136" cy="94" rx="5" ry="3" fill="{PINK}"/>',
        f'<path d="M84,60 Q92,46 106,42" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.9"/>',
        # lower hull
        f'<ellipse cx="120" cy="142" rx="66" ry="22" fill="{under}" stroke="{LINE}" stroke-width="5"/>',
        # disc
        f'<ellipse cx="120" cy="124" rx="112" ry="30" fill="{body}" stroke="{LINE}" stroke-width="5"/>',
        f'<path d="M30,116 Q120,98 210,116" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>',
    ]
    for i, x in enumerate((44, 82, 120, 158, 196)):
        y = 128 if i in (0, 4) else 132
        lamp = GOLD if i % 2 == 0 else "#fff6cf"
        out.append(f'<circle cx="{x}" cy="{y}" r="8" fill="{lamp}" stroke="{darken(GOLD_DEEP, 0.1)}" stroke-width="3"/>')
    # soft little beam glow under the saucer
    glow = doc.radial([(0, (lighten(main, 0.4), 0.55)), (1, (lighten(main, 0.4), 0))])
    out.insert(0, f'<ellipse cx="120" cy="178" rx="70" ry="20" fill="{glow}"/>')
    doc.add(*out)
    return doc


def bell_frames():
    return {f"bell{k}.png": bell(k) for k in range(1, 6)}


def ufo_frames():
    return {f"ufo{k}.png": ufo(k) for k in range(1, 5)}


def bell_icon(kind, w, prefix):
    """A bell drawn smaller (for help pages, props and the shop), as a Doc of width w."""
    d = bell(kind)
    s = w / BELL_W
    out = Doc(round(BELL_W * s), round(BELL_H * s), prefix=prefix)
    out.defs = [x.replace(d.prefix, prefix) for x in d.defs]
    out.add(f'<g transform="scale({s:.4f})">' + "".join(d.body).replace(d.prefix, prefix) + "</g>")
    return out
