"""Reads the view picture of a painted stroke as a PNG with PIL and checks it
against the pen path, independently of the paint core.

Arguments: view.png width height radius background_word then the pen path as
x,y pairs in picture coordinates (y counted from the bottom row). Every pixel
on the path must show the opaque red of the brush; every pixel farther than
radius + 2 from the path must show the background. Prints "ok" or what
differs."""

import math
import sys

from PIL import Image


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def main():
    image = Image.open(sys.argv[1])
    image.load()
    width, height, radius = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    word = int(sys.argv[5])
    background = tuple((word >> shift) & 0xFF for shift in (0, 8, 16, 24))
    path = [tuple(float(v) for v in pair.split(",")) for pair in sys.argv[6:]]
    problems = []
    if image.size != (width, height) or image.mode != "RGBA":
        problems.append("picture is %s %s" % (image.size, image.mode))
    pixels = image.load()
    on_path = far = 0
    for y in range(height):
        for x in range(width):
            shown = pixels[x, height - 1 - y]
            near = min(distance_to_segment(x + 0.5, y + 0.5, *a, *b) for a, b in zip(path, path[1:]))
            if near < 1.0:
                on_path += 1
                if not (shown[0] > 230 and shown[1] < 25 and shown[2] < 25 and shown[3] == 255):
                    problems.append("on the path at %d,%d: %s" % (x, y, shown))
            elif near > radius + 2:
                far += 1
                if shown != background:
                    problems.append("off the path at %d,%d: %s" % (x, y, shown))
    if on_path < 20 or far < 20:
        problems.append("path covers %d pixels, %d far away" % (on_path, far))
    print("ok" if not problems else "; ".join(problems[:5]))


main()
