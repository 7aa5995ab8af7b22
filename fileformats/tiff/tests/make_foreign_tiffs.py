"""Writes TIFF files the way other programs do, for the reader tests.

Arguments: the folder, and "without-data" for layered files whose second
layer is 6400 x 6400 in place of the two.  Single images come from PIL and
tifffile with several compressions and sample layouts; two layered files are
built with tifffile from the layered layout (composite, SubIFDs, private
tags), one of each version, with the expected bytes of their layers beside
them.  Of the large layer there is one file with its strip and one whose
strip lies past the end of the file.
"""
import os
import struct
import sys

import numpy
import tifffile
from PIL import Image

folder = sys.argv[1]


def out(name):
    return os.path.join(folder, name)


rgb = numpy.zeros((20, 30, 3), numpy.uint8)
rgb[..., 0] = numpy.arange(30)[None, :] * 8
rgb[..., 1] = numpy.arange(20)[:, None] * 12
rgb[..., 2] = 200
rgba = numpy.dstack([rgb, numpy.full((20, 30), 255, numpy.uint8)])

Image.fromarray(rgb).save(out("pil_lzw.tif"), compression="tiff_lzw")
Image.fromarray(rgba).save(out("pil_deflate.tif"), compression="tiff_adobe_deflate")
Image.fromarray(rgb[..., 0]).save(out("pil_grey.tif"))
Image.fromarray(rgb).convert("P").save(out("pil_palette.tif"))
Image.fromarray(rgb).save(out("pil_jpeg.tif"), compression="jpeg")
tifffile.imwrite(out("tifffile_16bit.tif"), rgb.astype(numpy.uint16) * 257, photometric="rgb", compression="zlib")
tifffile.imwrite(out("tifffile_rgba.tif"), rgba, photometric="rgb", extrasamples=[1])

# A version 1.0 file whose RowsPerStrip is not its height is not native.
tall = numpy.zeros((300, 8, 4), numpy.uint8)
tall[..., 3] = 255
tifffile.imwrite(out("v10_300.tif"), tall, photometric="rgb", extrasamples=[1], rowsperstrip=256,
                 software="Orbel MultiLayer TIFF V1.0")


def layer_pixels(w, h, seed):
    """Premultiplied B, G, R, A bytes, bottom row first, as the file keeps them."""
    y, x = numpy.mgrid[0:h, 0:w]
    a = ((x * 13 + y * 7 + seed) % 256).astype(numpy.uint16)
    pixels = numpy.zeros((h, w, 4), numpy.uint8)
    pixels[..., 0] = (((x * 5 + seed) % 256) * a // 255).astype(numpy.uint8)
    pixels[..., 1] = (((y * 9) % 256) * a // 255).astype(numpy.uint8)
    pixels[..., 2] = (((x + y) % 256) * a // 255).astype(numpy.uint8)
    pixels[..., 3] = a.astype(numpy.uint8)
    return pixels


SMALL_STRIPS = {"compression": ("zlib", 6), "predictor": True, "rowsperstrip": 256}


def write_layered(name, version, width, height, wash=None):
    """wash: the second layer's pixels and how they are written, when not the
    document's size in strips of 256 rows."""
    software = "Orbel MultiLayer TIFF V1.%d" % (version - 1)
    wash_pixels, wash_options = wash or (layer_pixels(width, height, 9), SMALL_STRIPS)
    layers = [("Ink", 4, 2, layer_pixels(6, 5, 1), "0.500, 00000000, 1, 0, 0, 0, 0, 2, 0, 0", SMALL_STRIPS),
              ("Wash", 0, 0, wash_pixels, "1.000, 00000000, 0, 1, 0, 0, 1, 0, 0, 0", wash_options)]
    meta = "%03d, %03d, %08x" % (len(layers), 2, 0xFFFFFFFF)
    if version >= 2:
        meta += ", 000" + ", 000" * 11
    composite = numpy.zeros((height, width, 4), numpy.uint8)
    composite[..., 3] = 255
    with tifffile.TiffWriter(out(name)) as tif:
        tif.write(composite, photometric="rgb", extrasamples=[1], compression="zlib", software=software,
                  rowsperstrip=height, subifds=len(layers),
                  extratags=[(50784, "s", 0, meta, True)])
        for layer_name, x, y, pixels, text, options in layers:
            tif.write(pixels, photometric="rgb", extrasamples=[1], metadata=None,
                      extratags=[(285, "s", 0, layer_name, True), (286, "2I", 1, (x, 1), True),
                                 (287, "2I", 1, (y, 1), True), (274, "H", 1, 4, True),
                                 (50784, "s", 0, text, True), (50787, "s", 0, "3, 0, 0, 0, 0, 0, 0, 0", True)],
                      **options)
            if wash is None:
                with open(out("%s.%s.raw" % (name, layer_name)), "wb") as f:
                    f.write(pixels.tobytes())


def patch_layer_tag(name, layer, tag, value):
    """Overwrites the one value of a tag in a layer's directory."""
    with tifffile.TiffFile(out(name)) as tif:
        offset = tif.pages[0].tags["SubIFDs"].value[layer]
        order = tif.byteorder
    with open(out(name), "r+b") as f:
        f.seek(offset)
        (count,) = struct.unpack(order + "H", f.read(2))
        for i in range(count):
            entry = offset + 2 + 12 * i
            f.seek(entry)
            entry_tag, kind, values = struct.unpack(order + "HHI", f.read(8))
            if entry_tag == tag and values == 1:
                f.write(struct.pack(order + ("H" if kind == 3 else "I"), value))
                return
    raise SystemExit("%s: no single value of tag %d in layer %d" % (name, tag, layer))


if len(sys.argv) > 2 and sys.argv[2] == "without-data":
    # One strip of 6400 x 6400 zeros, deflated to some 160 KB.
    big = (numpy.zeros((6400, 6400, 4), numpy.uint8), {"compression": "zlib", "rowsperstrip": 6400})
    for name in ("big_layer.tif", "big_layer_strip_past_the_end.tif"):
        write_layered(name, 2, 12, 9, big)
    patch_layer_tag("big_layer_strip_past_the_end.tif", 1, 273, 0xFFFFFF00)  # StripOffsets
    sys.exit(0)

write_layered("layered_v10.tif", 1, 12, 9)
write_layered("layered_v11.tif", 2, 12, 9)
