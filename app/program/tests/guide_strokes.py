#!/usr/bin/python3
"""Reads two PNG screenshots of the canvas taken before and after a stroke
with PIL and prints what the guide tests check.

  guide_strokes.py ruler BEFORE AFTER LEFT TOP RIGHT BOTTOM
      The pixels the stroke changed inside the box, fitted to a line of the ruler's
      direction (x + y constant on the screen) through their centroid, and
      how many pixels of the ruler's own line the BEFORE screenshot shows
      within 2 pixels of that line, 60 to 160 rows above the stroke:
      "count maxdistance centroidx centroidy guidepixels".
  guide_strokes.py mirror BEFORE AFTER TOP BOTTOM
      Between rows TOP and BOTTOM: the changed pixels' x extent, and the
      largest difference of any channel between a pixel and its mirror
      image about the middle of that extent: "count minx maxx maxdifference
      leftcount rightcount".
"""
import math
import sys

from PIL import Image


def changed(before, after, box):
    b, a = before.load(), after.load()
    left, top, right, bottom = box
    return [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if b[x, y] != a[x, y]]


def main():
    mode = sys.argv[1]
    before = Image.open(sys.argv[2]).convert("RGB")
    after = Image.open(sys.argv[3]).convert("RGB")
    if mode == "ruler":
        points = changed(before, after, [int(v) for v in sys.argv[4:8]])
        if not points:
            print(0, 0, 0, 0, 0)
            return
        cx = sum(p[0] for p in points) / len(points)
        cy = sum(p[1] for p in points) / len(points)
        far = max(abs((x + y) - (cx + cy)) / math.sqrt(2) for x, y in points)
        top = min(p[1] for p in points)
        b = before.load()
        guide = 0
        for y in range(max(0, top - 160), max(0, top - 60)):
            for x in range(int(cx + cy) - y - 3, int(cx + cy) - y + 4):
                if 0 <= x < before.size[0] and abs((x + y) - (cx + cy)) / math.sqrt(2) <= 2 and b[x, y] != (255, 255, 255):
                    guide += 1
        print(len(points), "%.2f" % far, "%.1f" % cx, "%.1f" % cy, guide)
        return
    top, bottom = int(sys.argv[4]), int(sys.argv[5])
    points = changed(before, after, (0, top, after.size[0] - 1, bottom))
    if not points:
        print(0, 0, 0, 0, 0, 0)
        return
    low, high = min(p[0] for p in points), max(p[0] for p in points)
    a = after.load()
    moved = set(points)
    worst = 0
    # Only where the stroke or its image painted: what was there before
    # (the axis shown on the centre line) need not be symmetric pixel for
    # pixel about the stroke's middle.
    for y in range(top, bottom + 1):
        for x in range(low, high + 1):
            if (x, y) not in moved and (low + high - x, y) not in moved:
                continue
            p, q = a[x, y], a[low + high - x, y]
            worst = max(worst, max(abs(p[i] - q[i]) for i in range(3)))
    middle = (low + high) / 2
    left = sum(1 for x, _ in points if x < middle)
    right = sum(1 for x, _ in points if x > middle)
    print(len(points), low, high, worst, left, right)


main()
