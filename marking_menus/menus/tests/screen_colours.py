"""Prints the colour of the X screen at each point given, one "R G B" line
per point: screen_colours.py DISPLAY X1 Y1 [X2 Y2 ...]"""
import sys

from PIL import ImageGrab


def main(args):
    shot = ImageGrab.grab(xdisplay=args[0]).convert("RGB")
    points = [int(value) for value in args[1:]]
    for x, y in zip(points[0::2], points[1::2]):
        print("%d %d %d" % shot.getpixel((x, y)))


main(sys.argv[1:])
