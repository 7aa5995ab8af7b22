"""Composes with PIL the picture a pane draws from the generated artwork,
and compares it with the pane's own picture.

compose_pane_image.py PICTURES_SCRIPT RAW WIDTH HEIGHT R G B ITEM...

RAW holds the pane picture's 32-bit words (alpha in bits 24-31, red 16-23,
green 8-15, blue 0-7), rows from the bottom. The background is the opaque
colour R G B; each ITEM is "name:x:y" (the picture at its own size) or
"name:x:y:w:h" (tiled over w x h), x and y from the lower left. Prints the
number of pixels that differ, or the first few of them.
"""
import importlib.util
import struct
import sys

from PIL import Image


def load_artwork(path):
    found = importlib.util.spec_from_file_location("pane_pictures", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return dict((name + ".png", draw) for name, draw in module.pictures())


def main(args):
    artwork = load_artwork(args[0])
    raw, width, height = args[1], int(args[2]), int(args[3])
    background = tuple(int(v) for v in args[4:7]) + (255,)
    expected = Image.new("RGBA", (width, height), background)
    for item in args[7:]:
        parts = item.split(":")
        picture = artwork[parts[0]](1)
        x, y = int(parts[1]), int(parts[2])
        w, h = (int(parts[3]), int(parts[4])) if len(parts) > 3 else picture.size
        layer = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        pw, ph = picture.size
        for tx in range(0, w, pw):
            for ty in range(0, h, ph):
                piece = picture.crop((0, 0, min(pw, w - tx), min(ph, h - ty)))
                # Tiles run from the lower left; PIL rows from the top.
                top = height - (y + ty) - piece.size[1]
                # A tile's own rows are the lower part of the picture.
                piece = picture.crop((0, ph - piece.size[1], piece.size[0], ph))
                layer.paste(piece, (x + tx, top))
        expected = Image.alpha_composite(expected, layer)

    with open(raw, "rb") as f:
        words = struct.unpack("<%dI" % (width * height), f.read())
    differing = []
    for row in range(height):
        for column in range(width):
            word = words[row * width + column]
            got = ((word >> 16) & 255, (word >> 8) & 255, word & 255, word >> 24)
            want = expected.getpixel((column, height - 1 - row))
            if got != want:
                differing.append((column, row, got, want))
    print(len(differing), differing[:5])


main(sys.argv[1:])
