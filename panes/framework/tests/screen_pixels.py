"""Reads pixels of an X display with PIL.

screen_pixels.py DISPLAY X Y [X Y ...]   prints "R G B" for each point
"""
import sys

from PIL import ImageGrab


def main(args):
    shot = ImageGrab.grab(xdisplay=args[0]).convert("RGB")
    points = args[1:]
    for i in range(0, len(points), 2):
        print("%d %d %d" % shot.getpixel((int(points[i]), int(points[i + 1]))))


main(sys.argv[1:])
