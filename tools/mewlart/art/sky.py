"""The sky from the street to outer space, as one gradient over world height (design
units, y up from the street). Every background picture paints its sky from this one
function, so pictures stacked at their world heights join without a seam."""
from ..svg import f

TOP = 11520.0
STOPS = [
    (0, "#ffd9b8"), (500, "#ffc6c4"), (1100, "#f7b3cf"), (1800, "#d9aee6"), (2500, "#bcaeef"),
    (3400, "#a9b9f4"), (4300, "#a5c9f6"), (5000, "#a9c2f0"), (5800, "#8f9fe0"), (6600, "#6a73c4"),
    (7400, "#4a4a9a"), (8200, "#332f7a"), (9200, "#251f5e"), (10400, "#1c1648"), (TOP, "#16113a"),
]


def gradient(doc, world_top):
    """A gradient paint for a picture whose top edge is at world height world_top
    (picture y = world_top - world y)."""
    gid = doc.uid("sky")
    stops = "".join(f'<stop offset="{y / TOP:.5f}" stop-color="{c}"/>' for y, c in STOPS)
    doc.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{f(world_top)}" '
                    f'x2="0" y2="{f(world_top - TOP)}">{stops}</linearGradient>')
    return f"url(#{gid})"


def colour_at(y):
    from ..svg import mix
    for (y0, c0), (y1, c1) in zip(STOPS, STOPS[1:]):
        if y0 <= y <= y1:
            return mix(c0, c1, (y - y0) / (y1 - y0))
    return STOPS[-1][1]
