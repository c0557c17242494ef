"""The backgrounds: the still town, the climbing sky, the buildings and the house."""
from ..art import scenery as art
from ..scene import Timeline, group, scene_file, sprite
from . import ja

# The tall building's top edge sets the game's scroll speed (3840 / top per frame).
TOWER_TOP = 960


def background(ctx):
    # No node here may carry tag 100: the house's name sprite is searched from this root.
    root = group(name="background", children=[
        sprite(file="background/gameBackground/town.png", anchor=[0.5, 0], position=[540, 0]),
    ])
    ctx.write("background/background.csb", scene_file(root))


def background_node(ctx):
    kids = []
    for i in range(art.PIECE_COUNT):
        kids.append(sprite(file=f"background/gameBackground/sky{i + 1}.png", anchor=[0.5, 0],
                           position=[540, art.PIECES_FROM + i * art.PIECE_H]))
    ctx.write("background/backgroundNode.csb", scene_file(group(name="backgroundNode", children=kids)))


def building_node(ctx):
    tw, th = ctx.size("background/tower.png")
    tree_w, tree_h = ctx.size("background/tree.png")
    root = group(name="buildingNode", children=[
        sprite(file="background/tree.png", position=[676, art.STREET - 8 + tree_h / 2]),
        sprite(file="background/tower.png", tag=212, position=[884, TOWER_TOP - th / 2]),
    ])
    ctx.write("background/buildingNode.csb", scene_file(root))


HOUSE_POS = (238, art.STREET - 10 + art.HOUSE_H / 2)


def house_node(ctx):
    pw, ph = ctx.size("background/namePlate.png")
    # the board is nailed under the roof, above the door
    plate_y = HOUSE_POS[1] + art.HOUSE_H / 2 - 186
    root = group(name="houseNode", children=[
        sprite(file="background/house.png", position=list(HOUSE_POS)),
        sprite(file="background/namePlate.png", position=[HOUSE_POS[0], plate_y], children=[
            sprite(file=ja("gameScene", "houseText.png"), tag=100, position=[pw / 2, ph / 2 + 3]),
        ]),
    ])
    ctx.write("background/houseNode.csb", scene_file(root))


def light(ctx):
    # Loaded once only to warm the texture cache for the game-over screen.
    root = group(name="light", children=[
        sprite(file="ui/rays.png", id="rays", position=[540, 1200]),
        sprite(file="ui/starGold.png", position=[540, 1200]),
    ])
    ctx.write("overLayer/light.csb", scene_file(root))


def build(ctx):
    background(ctx)
    background_node(ctx)
    building_node(ctx)
    house_node(ctx)
    light(ctx)
