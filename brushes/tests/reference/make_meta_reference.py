#!/usr/bin/python3
"""Evaluates the brush curves and the meta-parameter mapping independently of
the C++ code, on a grid of meta values per media type, and writes
meta_reference.txt beside this script.

Each line: mediaType cmdId size value, then the fields minRadius maxRadius
minOpacity maxOpacity squish angle spacingBias wetness strength blending
stampBlendStyle useMarkerBlend smear. The record starts in its default state
with every meta parameter set from (size, value) as metaValues() says."""
import os

from brush_curve_tables import FACTOR_CURVES, SIZE_CURVES, SMUDGE_RATIOS


def lookup(rows, x):
    if not x > rows[0][0]:
        return list(rows[0])
    if x >= rows[-1][0]:
        return list(rows[-1])
    i = next(k for k in range(1, len(rows)) if rows[k][0] >= x)
    lo, hi = rows[i - 1], rows[i]
    t = (min(max(x, lo[0]), hi[0]) - lo[0]) / (hi[0] - lo[0])
    return [x] + [lo[k] + t * (hi[k] - lo[k]) for k in range(1, len(lo))]


def metaValues(size, value):
    return {"size": size, "opacity": value, "flow": value, "smear_amount": value, "hardness": value,
            "wetness": value, "smudge_blending": value, "slant": value * 40, "strength": value * 40,
            "sharpness": value * 3, "smudge_strength": value * 0.9}


SIZE_CURVE_OF = {0: "pencil", 1: "pen", 2: "brush", 3: "airbrush", 4: "marker", 5: "smear", 6: "eraser",
                 7: "chisel", 8: "felt", 9: "soft_eraser", 12: "brush", 13: "brush"}
for nib in range(14, 20):
    SIZE_CURVE_OF[nib] = "nib%d" % nib


def defaultFields():
    return dict(minRadius=0.0, maxRadius=1.0, minOpacity=1.0, maxOpacity=1.0, squish=0.0, angle=0.0,
             spacingBias=0.0, wetness=1.0, strength=1.0, blending=1.0, stampBlendStyle=0, useMarkerBlend=0,
             smear=0)


def apply(media, cmd, m, f):
    r = lookup(SIZE_CURVES[SIZE_CURVE_OF[media]], m["size"]) if media in SIZE_CURVE_OF else None

    def scaled(c):
        f.update(minRadius=r[1], maxRadius=r[2], minOpacity=r[3] * c[1], maxOpacity=r[4] * c[2],
                 spacingBias=r[7] * c[3])

    if media == 0:
        f.update(minRadius=r[1], maxRadius=r[2], minOpacity=r[3], maxOpacity=r[4], squish=r[5], angle=r[6],
                 spacingBias=r[7])
    elif media == 1:
        scaled(lookup(FACTOR_CURVES["pen_opacity"], m["opacity"]))
    elif media == 2:
        scaled(lookup(FACTOR_CURVES["brush_opacity"], m["opacity"]))
    elif media in (3, 9):
        f.update(minRadius=r[1], maxRadius=r[2], minOpacity=r[3], maxOpacity=max(r[4] * m["flow"] * 14, 0.005),
                 spacingBias=r[7])
    elif media in (4, 7):
        f.update(minRadius=r[1], maxRadius=r[2], minOpacity=r[3], maxOpacity=r[4], squish=r[5],
                 spacingBias=r[7], angle=m["slant"])
    elif media == 5:
        c = lookup(FACTOR_CURVES["smear_amount"], m["smear_amount"])
        f.update(minRadius=r[1], maxRadius=r[2], minOpacity=c[1], maxOpacity=c[2], spacingBias=r[7] * c[3])
    elif media == 6:
        scaled(lookup(FACTOR_CURVES["eraser_flow"], m["flow"]))
    elif media == 8:
        scaled(lookup(FACTOR_CURVES["felt_hardness"], m["hardness"]))
        f["maxRadius"] = r[1] + (r[2] - r[1]) * (1 - m["hardness"])
    elif media in (12, 13):
        f.update(angle=m["strength"], minRadius=r[1], maxRadius=r[2], minOpacity=r[3], maxOpacity=r[4])
        if media == 13:
            f["squish"] = m["sharpness"]
    elif 14 <= media <= 19:
        f.update(minRadius=r[1], maxRadius=r[2], minOpacity=r[3], maxOpacity=r[4], squish=r[5],
                 spacingBias=r[7], wetness=m["wetness"])
        if media in (16, 17):
            f["angle"] = m["slant"]
    elif 20 <= media <= 22:
        radius, opacity = SMUDGE_RATIOS.get(cmd, (1.0, 1.0))
        s, b = m["size"], m["smudge_blending"]
        f.update(maxRadius=s, minRadius=s * radius, maxOpacity=b, minOpacity=b * opacity,
                 stampBlendStyle=media - 18, useMarkerBlend=0, smear=0, strength=m["smudge_strength"],
                 blending=b)
    return f


def grid(media):
    rows = SIZE_CURVES.get(SIZE_CURVE_OF.get(media), [(1,), (40,)])
    keys = [row[0] for row in rows]
    sizes = sorted({keys[0] - 0.05, keys[-1] + 7} | set(keys) |
                   {(a + b) / 2 for a, b in zip(keys, keys[1:])} | {a + (b - a) / 3 for a, b in zip(keys, keys[1:])})
    return [s for s in sizes if s > 0] + [0.0]


FIELDS = ["minRadius", "maxRadius", "minOpacity", "maxOpacity", "squish", "angle", "spacingBias", "wetness",
          "strength", "blending", "stampBlendStyle", "useMarkerBlend", "smear"]
VALUES = [0.0, 0.001, 0.3, 0.5, 0.77, 0.9, 1.0]

def main():
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "meta_reference.txt"), "w") as out:
        for media in list(range(-1, 24)):
            for cmd in ([0, 102, 111, 156] if 20 <= media <= 22 else [0]):
                for size in grid(media):
                    for value in VALUES:
                        f = apply(media, cmd, metaValues(size, value), defaultFields())
                        out.write("%d %d %.9g %.9g %s\n" % (media, cmd, size, value,
                                                            " ".join("%.9g" % f[k] for k in FIELDS)))


if __name__ == "__main__":
    main()
