#!/usr/bin/python3
"""Renders the first page of a PDF and prints where the ink is.

Output: page width and height, the box of non-white pixels (left, top,
right, bottom, exclusive), and the RGB colour a few pixels inside the box's
top and bottom edges at its horizontal centre.
"""
import subprocess
import sys
import tempfile

from PIL import Image


def main(pdf, dpi):
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["pdftoppm", "-r", dpi, "-png", "-singlefile", pdf, folder + "/page"], check=True)
        image = Image.open(folder + "/page.png").convert("RGB")
    width, height = image.size
    ink = image.point(lambda v: 255 if v < 200 else 0).convert("L")
    box = ink.getbbox() or (0, 0, 0, 0)
    left, top, right, bottom = box
    centre = (left + right) // 2
    near_top = image.getpixel((centre, min(top + 3, height - 1)))
    near_bottom = image.getpixel((centre, max(bottom - 4, 0)))
    print(width, height, left, top, right, bottom, *near_top, *near_bottom)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
