#!/usr/bin/python3
"""Prints, for each x,y given after the PNG, the smallest red value within
two pixels of that point of the screenshot, one per line."""
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert("RGB")
for point in sys.argv[2:]:
    x, y = (int(v) for v in point.split(","))
    darkest = 255
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            darkest = min(darkest, image.getpixel((x + dx, y + dy))[0])
    print(darkest)
