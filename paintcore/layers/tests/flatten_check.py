"""Reads a composed picture and the layers it was composed from as PNG files
with PIL and flattens the layers with NumPy, independently of the paint core.

Arguments: composed.png width height background_word then, per layer bottom first,
layer.png:opacity. Pixels are premultiplied RGBA. Prints "ok" or what
differs."""

import sys

import numpy as np
from PIL import Image


def load(path):
    image = Image.open(path)
    image.load()
    return image


def main():
    composed = load(sys.argv[1])
    width, height = composed.size
    problems = []
    if (width, height) != (int(sys.argv[2]), int(sys.argv[3])):
        problems.append("size %dx%d" % (width, height))
    if composed.mode != "RGBA":
        problems.append("mode %s" % composed.mode)
    word = int(sys.argv[4])
    out = np.empty((height, width, 4), dtype=np.float64)
    out[:, :] = [(word >> shift) & 0xFF for shift in (0, 8, 16, 24)]
    for argument in sys.argv[5:]:
        path, opacity = argument.rsplit(":", 1)
        layer = load(path)
        if layer.size != composed.size or layer.mode != "RGBA":
            problems.append("layer %s is %s %s" % (path, layer.size, layer.mode))
            continue
        # An 8-bit pipeline that truncates: every intermediate picture is
        # stored in bytes.
        src = np.floor(np.asarray(layer, dtype=np.float64) * float(opacity))
        out = np.floor(src + out * (1.0 - src[:, :, 3:4] / 255.0))
    shown = np.asarray(composed, dtype=np.float64)
    worst = np.abs(shown - out).max() if shown.shape == out.shape else 999
    if worst > 2:
        at = np.unravel_index(np.argmax(np.abs(shown - out)), out.shape)
        print(at, shown[at[0], at[1]], out[at[0], at[1]], file=sys.stderr)
    if worst > 2:
        problems.append("worst channel difference %.2f" % worst)
    # The first file row is the picture's top: the marker the test put at
    # the bottom-left pixel must be in the last row.
    if tuple(np.asarray(composed)[height - 1, 0]) != (1, 2, 3, 255):
        problems.append("marker at %s" % (tuple(np.asarray(composed)[height - 1, 0]),))
    print("ok" if not problems else "; ".join(problems))


main()
