"""Particle files of the sky (docs/formats.md): snow, stars and the meteor."""
from . import plist


def emitter(**kw):
    base = {
        "totalParticles": 100, "duration": -1.0, "life": 4.0, "lifeVariance": 1.0,
        "startSize": 20.0, "startSizeVariance": 4.0, "endSize": -1.0, "endSizeVariance": 0.0,
        "startColor": [1.0, 1.0, 1.0, 1.0], "startColorVariance": [0.0, 0.0, 0.0, 0.0],
        "endColor": [1.0, 1.0, 1.0, 0.0], "endColorVariance": [0.0, 0.0, 0.0, 0.0],
        "speed": 0.0, "speedVariance": 0.0, "angle": 270.0, "angleVariance": 0.0,
        "gravityX": 0.0, "gravityY": 0.0, "positionVarianceX": 0.0, "positionVarianceY": 0.0,
        "startSpin": 0.0, "startSpinVariance": 0.0, "endSpin": 0.0, "endSpinVariance": 0.0,
        "texture": "background/clould/snow.png", "additive": False,
    }
    base.update(kw)
    if "emissionRate" not in kw:
        base["emissionRate"] = round(base["totalParticles"] / base["life"], 3)
    order = ["totalParticles", "emissionRate", "duration", "life", "lifeVariance", "startSize", "startSizeVariance",
             "endSize", "endSizeVariance", "startColor", "startColorVariance", "endColor", "endColorVariance",
             "speed", "speedVariance", "angle", "angleVariance", "gravityX", "gravityY", "positionVarianceX",
             "positionVarianceY", "startSpin", "startSpinVariance", "endSpin", "endSpinVariance", "texture", "additive"]
    out = {}
    for k in order:
        v = base[k]
        if isinstance(v, int) and not isinstance(v, bool) and k != "totalParticles":
            v = float(v)
        out[k] = v
    return plist.dumps(out)


def star(colour, total=60, size=26.0):
    r, g, b = colour
    return emitter(totalParticles=total, life=2.6, lifeVariance=1.2, startSize=size, startSizeVariance=12.0,
                   endSize=4.0, endSizeVariance=2.0,
                   startColor=[r, g, b, 0.95], startColorVariance=[0.05, 0.05, 0.05, 0.05],
                   endColor=[r, g, b, 0.0], speed=4.0, speedVariance=4.0, angle=90.0, angleVariance=180.0,
                   positionVarianceX=560.0, positionVarianceY=1000.0, startSpin=0.0, startSpinVariance=45.0,
                   endSpin=90.0, endSpinVariance=45.0, texture="background/clould/starParticle.png", additive=True)


def build(ctx):
    d = "background/clould/"
    # The snow falls from the top edge (the game puts the emitters at (W/2, H)).
    ctx.write(d + "snow1.plist", emitter(
        totalParticles=110, life=17.0, lifeVariance=3.0, startSize=26.0, startSizeVariance=10.0, endSize=18.0,
        endSizeVariance=6.0, startColor=[1.0, 1.0, 1.0, 0.95], startColorVariance=[0.0, 0.03, 0.0, 0.05],
        endColor=[0.95, 0.95, 1.0, 0.55], speed=110.0, speedVariance=30.0, angle=265.0, angleVariance=12.0,
        gravityX=-6.0, gravityY=-4.0, positionVarianceX=620.0, positionVarianceY=0.0,
        startSpin=0.0, startSpinVariance=180.0, endSpin=180.0, endSpinVariance=180.0))
    ctx.write(d + "snow2.plist", emitter(
        totalParticles=150, life=12.0, lifeVariance=2.0, startSize=12.0, startSizeVariance=5.0, endSize=9.0,
        endSizeVariance=3.0, startColor=[1.0, 1.0, 1.0, 0.9], startColorVariance=[0.0, 0.0, 0.0, 0.1],
        endColor=[1.0, 1.0, 1.0, 0.5], speed=170.0, speedVariance=40.0, angle=275.0, angleVariance=10.0,
        gravityX=8.0, gravityY=-6.0, positionVarianceX=620.0, positionVarianceY=0.0))
    ctx.write(d + "star1.plist", star((1.0, 1.0, 1.0)))
    ctx.write(d + "star2.plist", star((1.0, 0.86, 0.45), total=40, size=30.0))
    ctx.write(d + "star3.plist", star((0.62, 0.8, 1.0), total=50, size=28.0))
    # The meteor flies left and down; the game sets its life and rates. Its sparks are
    # thrown back the way it came, so they trail behind it.
    ctx.write(d + "meteor1.plist", emitter(
        totalParticles=500, emissionRate=200.0, life=0.3, lifeVariance=0.2, startSize=64.0, startSizeVariance=12.0,
        endSize=8.0, endSizeVariance=4.0, startColor=[1.0, 0.97, 0.85, 1.0], startColorVariance=[0.0, 0.03, 0.1, 0.0],
        endColor=[0.7, 0.75, 1.0, 0.0], speed=320.0, speedVariance=90.0, angle=36.5, angleVariance=6.0,
        positionVarianceX=4.0, positionVarianceY=4.0, texture="background/clould/meteor.png", additive=True))
