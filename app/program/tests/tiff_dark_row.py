#!/usr/bin/python3
"""Prints the TIFF's width and height as tifffile reads them, then the row
holding the most paint (red below 160 over white, as the canvas shows it) with the first and last column of
paint on it: "w h y x0 x1", or "w h -1 -1 -1" for a picture without paint.
The pixels are decoded by PIL: tifffile needs imagecodecs, which Debian does
not package, for LZW."""
import sys

import numpy
import tifffile
from PIL import Image

height, width = tifffile.TiffFile(sys.argv[1]).pages[0].shape[:2]
picture = numpy.asarray(Image.open(sys.argv[1]).convert("RGBA"))
assert picture.shape[:2] == (height, width)
alpha = picture[:, :, 3] / 255.0
red = picture[:, :, 0] * alpha + 255.0 * (1.0 - alpha)
dark = red < 160
counts = dark.sum(axis=1)
row = int(counts.argmax())
if counts[row] == 0:
    print(width, height, -1, -1, -1)
else:
    columns = numpy.nonzero(dark[row])[0]
    print(width, height, row, int(columns[0]), int(columns[-1]))
