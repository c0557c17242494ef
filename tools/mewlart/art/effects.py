"""White pieces that scene files and particle systems tint: sparkles, rings, glows."""
from ..svg import Doc


def star4(size, prefix, soft=True):
    """A four-pointed sparkle with a soft glow."""
    doc = Doc(size, size, prefix=prefix)
    c = size / 2
    r = size / 2 - 1
    t = r * 0.18
    glow = doc.radial([(0, ("#ffffff", 0.85)), (0.35, ("#ffffff", 0.35)), (1, ("#ffffff", 0))])
    out = []
    if soft:
        out.append(f'<circle cx="{c}" cy="{c}" r="{r * 0.7:.1f}" fill="{glow}"/>')
    out.append(f'<path d="M{c},{c - r} Q{c + t},{c - t} {c + r},{c} Q{c + t},{c + t} {c},{c + r} '
               f'Q{c - t},{c + t} {c - r},{c} Q{c - t},{c - t} {c},{c - r} Z" fill="#ffffff"/>')
    doc.add(*out)
    return doc


def star5(size, prefix):
    """A round five-pointed star."""
    import math
    doc = Doc(size, size, prefix=prefix)
    c = size / 2
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = (size / 2 - 4) if i % 2 == 0 else (size / 2 - 4) * 0.48
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
    doc.add(f'<path d="{d}" fill="#ffffff" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>')
    return doc


def ring(size, prefix, width=0.14):
    doc = Doc(size, size, prefix=prefix)
    g = doc.radial([(0, ("#ffffff", 0)), (1 - width * 2.2, ("#ffffff", 0)), (1 - width, ("#ffffff", 0.95)),
                    (1, ("#ffffff", 0))])
    doc.add(f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" fill="{g}"/>')
    return doc


def glow(size, prefix, core=0.0):
    doc = Doc(size, size, prefix=prefix)
    g = doc.radial([(0, ("#ffffff", 1)), (max(core, 0.01), ("#ffffff", 0.9 if core else 1)), (0.5, ("#ffffff", 0.45)),
                    (1, ("#ffffff", 0))])
    doc.add(f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" fill="{g}"/>')
    return doc


def heart(size, prefix):
    doc = Doc(size, size, prefix=prefix)
    s = size / 100
    doc.add(f'<path transform="scale({s:.3f})" d="M50,88 C20,66 6,50 6,32 C6,18 18,8 31,8 C40,8 46,13 50,20 '
            f'C54,13 60,8 69,8 C82,8 94,18 94,32 C94,50 80,66 50,88 Z" fill="#ffffff"/>')
    return doc


def crash_frames():
    return {
        "crashStar.png": star4(72, "cs"),
        "crashStar5.png": star5(56, "cs5"),
        "crashRing.png": ring(160, "cr"),
        "crashGlow.png": glow(128, "cg", core=0.12),
        "crashHeart.png": heart(48, "ch"),
    }
