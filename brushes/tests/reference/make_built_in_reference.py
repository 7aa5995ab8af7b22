#!/usr/bin/python3
"""Lists every built-in brush record from built_in_preset_tables.py, built as
the preset rules say (type defaults finished by the meta-parameter mapping of
make_meta_reference.py), into built_in_reference.txt beside this script.

Each line: kind id, then the numbers of NUMBERS, then "|" and the icon,
custom brush type and texture name, then "|" and the meta parameters as
name=value,min,max,step separated by ";" in code-unit order of the names."""
import os

from built_in_preset_tables import NIBS, SMUDGE, SYNTHETIC, TEXTURED, TYPE_DEFAULTS
from make_meta_reference import apply

NUMBERS = ["spacingBias", "spacingNoise", "rotationJitter", "useMarkerBlend", "useStrokeTimer", "rotateToStroke",
           "profile", "minRadius", "maxRadius", "minOpacity", "maxOpacity", "squish", "angle", "paintOpacity",
           "smear", "eraser", "mediaType", "stampBlendStyle", "scaleSaturation", "wetness", "strength", "blending",
           "useTextureIcon"]


def record(**values):
    r = dict(spacingBias=0.0, spacingNoise=0.0, rotationJitter=0.0, useMarkerBlend=0, useStrokeTimer=0,
             rotateToStroke=0, profile=0, minRadius=0.0, maxRadius=1.0, minOpacity=1.0, maxOpacity=1.0,
             squish=0.0, angle=0.0, paintOpacity=1.0, smear=0, eraser=0, mediaType=0, stampBlendStyle=0,
             scaleSaturation=0, wetness=1.0, strength=1.0, blending=1.0, useTextureIcon=1, icon="", type="",
             texture="", metas={})
    r.update(values)
    return r


def withTexture(r, texture):
    if texture:
        r.update(texture=texture, type="shape")
    return r


def typeDefault(media):
    (sb, umb, ust, profile, minr, maxr, mino, maxo, squish, angle, paint, smear, eraser,
     metas) = TYPE_DEFAULTS[media]
    r = record(spacingBias=sb, useMarkerBlend=int(umb), useStrokeTimer=int(ust), profile=profile, minRadius=minr,
               maxRadius=maxr, minOpacity=mino, maxOpacity=maxo, squish=squish, angle=angle, paintOpacity=paint,
               smear=int(smear), eraser=int(eraser), mediaType=media, scaleSaturation=int(media == 4),
               metas={m[0]: m[1:] for m in metas})
    values = {name: meta[0] for name, meta in r["metas"].items()}
    for name in ("size", "opacity", "flow", "slant", "smear_amount", "hardness", "strength", "sharpness",
                 "wetness", "smudge_strength", "smudge_blending"):
        if media in READS and name in READS[media] and name not in values:
            values[name] = 0.0
            r["metas"][name] = (0.0, 0.0, 0.0, 0.0)
    return apply(media, 0, values, r)


# The meta values each type's mapping reads (absent ones are added at zeros).
READS = {0: ["size"], 1: ["size", "opacity"], 2: ["size", "opacity"], 3: ["size", "flow"], 4: ["size", "slant"],
         5: ["size", "smear_amount"], 6: ["size", "flow"], 7: ["size", "slant"], 8: ["size", "hardness"],
         9: ["size", "flow"], 12: ["size", "strength"], 13: ["size", "strength", "sharpness"]}


def nib(media):
    icon, texture, sb, profile, minr, maxr, mino, maxo, useIcon, metas = NIBS[media]
    r = record(spacingBias=sb, useMarkerBlend=1, useStrokeTimer=1, profile=profile, minRadius=minr,
               maxRadius=maxr, minOpacity=mino, maxOpacity=maxo, squish=1.0, mediaType=media, icon=icon,
               useTextureIcon=int(useIcon), metas={m[0]: m[1:] for m in metas})
    return withTexture(r, texture)


def textured(cmd):
    (icon, texture, sb, sn, rj, rts, profile, minr, maxr, mino, maxo, squish, angle, metas,
     other) = TEXTURED[cmd]
    r = record(spacingBias=sb, spacingNoise=sn, rotationJitter=rj, rotateToStroke=int(rts), profile=profile,
               minRadius=minr, maxRadius=maxr, minOpacity=mino, maxOpacity=maxo, squish=squish, angle=angle,
               mediaType=23, icon=icon, useTextureIcon=0, metas={m[0]: m[1:] for m in metas})
    for key, value in other.items():
        r[key] = int(value == "true") if value in ("true", "false") else float(value)
    return withTexture(r, texture)


def smudging(row, media, style):
    (cmd, icon, texture, sb, sn, rts, minr, maxr, mino, maxo, squish, strength, blending, size, g, b) = row
    r = record(spacingBias=sb, spacingNoise=sn, rotateToStroke=int(rts), profile=2, minRadius=minr,
               maxRadius=maxr, minOpacity=mino, maxOpacity=maxo, squish=squish, mediaType=media,
               stampBlendStyle=style, strength=strength, blending=blending, icon=icon, useTextureIcon=0,
               metas={"size": (size, 0.1, 255, 0.1), "smudge_strength": (g, 0, 1, 0.01),
                      "smudge_blending": (b, 0, 1, 0.01)})
    return withTexture(r, texture)


def line(kind, ident, r):
    numbers = " ".join("%.9g" % r[k] for k in NUMBERS)
    metas = ";".join("%s=%s" % (name, ",".join("%.9g" % v for v in r["metas"][name]))
                     for name in sorted(r["metas"]))
    return "%s %d %s|%s|%s|%s|%s\n" % (kind, ident, numbers, r["icon"], r["type"], r["texture"], metas)


def main():
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "built_in_reference.txt"), "w") as out:
        for media in sorted(TYPE_DEFAULTS):
            out.write(line("type", media, typeDefault(media)))
        for media in sorted(NIBS):
            out.write(line("nib", media, nib(media)))
        for cmd in sorted(TEXTURED):
            out.write(line("textured", cmd, textured(cmd)))
        for row in SYNTHETIC:
            out.write(line("synthetic", row[0], smudging(row, 21, 3)))
        for row in SMUDGE:
            out.write(line("smudge", row[0], smudging(row, 20, 2)))


if __name__ == "__main__":
    main()
