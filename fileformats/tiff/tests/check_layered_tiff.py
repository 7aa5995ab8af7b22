"""Outside check of a layered TIFF written by the tests: tifffile reads every
directory's tags and the Deflate pixels of the layers, PIL decodes the LZW
composite.

Arguments: the file, then the raw bytes expected for the first layer, its
auxiliary image and the composite.  Exits non-zero with a message on the
first difference.
"""
import sys

import numpy
import tifffile
from PIL import Image

path, layer_raw, aux_raw, composite_raw = sys.argv[1:5]


def fail(message):
    print(message)
    sys.exit(1)


def tags(page):
    return set(tag.code for tag in page.tags.values())


def expect_tags(name, page, present, absent):
    codes = tags(page)
    if not present <= codes:
        fail(f"{name}: missing tags {sorted(present - codes)}")
    if codes & absent:
        fail(f"{name}: unexpected tags {sorted(codes & absent)}")


def raw(path_):
    with open(path_, "rb") as f:
        return f.read()


with tifffile.TiffFile(path) as tif:
    composite = tif.pages[0]
    expect_tags("composite", composite, {256, 257, 258, 259, 262, 266, 274, 277, 278, 282, 283, 284, 296, 305, 316,
                                         330, 338, 339, 50784, 50785}, {254, 317})
    if composite.tags[50784].value != composite.tags[316].value:
        fail("composite metadata differs between tags 316 and 50784")
    subs = list(composite.pages)
    if len(subs) != 4:
        fail(f"expected 4 sub-directories, found {len(subs)}")
    thumbnail, layer, aux, text = subs
    expect_tags("thumbnail", thumbnail, {254, 278, 285, 317, 338}, {50784})
    if thumbnail.tags[285].value != "Thumbnail":
        fail("thumbnail page name")
    expect_tags("layer", layer, {272, 278, 285, 286, 287, 317, 50784, 50787}, {254, 50786})
    expect_tags("auxiliary", aux, {254, 317}, {278, 285, 50784})
    expect_tags("text layer", text, {50784, 50786, 50787}, set())
    if text.tags[285].value != "Words" or text.tags[50787].value.split(",")[0] != "0":
        fail("text layer name or additional data")
    if layer.tags[50787].value.split(",")[0] != "2":
        fail("colour tag")
    if layer.asarray().tobytes() != raw(layer_raw):
        fail("layer bytes are not B, G, R, A bottom row first")
    if aux.asarray().tobytes() != raw(aux_raw):
        fail("auxiliary bytes differ")

with Image.open(path) as image:
    pixels = image.convert("RGBA").tobytes() if image.mode != "RGBa" else image.tobytes()
    if pixels != raw(composite_raw):
        fail(f"PIL's composite differs (mode {image.mode})")
print("ok")
