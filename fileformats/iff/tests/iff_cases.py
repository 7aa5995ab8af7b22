#!/usr/bin/python3
"""Writes the IFF files the chunk-library tests read, from the format's
tables, with the standard library only.

Usage: iff_cases.py OUTPUT_FOLDER

Each NAME.iff may come with NAME.rows: the rows it must give in the
four-channel 8-bit layout (bytes: channel 1, 2, 3, then 0), first row first.
"""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def chunk(tag, data, align=2, size=None):
    pad = (-len(data)) % align
    return tag + struct.pack(">I", len(data) if size is None else size) + data + b"\0" * pad


def group(tag, kind, children, align, size=None):
    return chunk(tag, kind + children, align, size)


def tbhd(width, height, flags, bytes_minus_one=0, tiles=1, compression=1):
    return chunk(b"TBHD", struct.pack(">IIHHIHHIII", width, height, 1, 1, flags, bytes_minus_one, tiles,
                                      compression, 0, 0), 4)


def packets(items):
    """Run-length packets over a list of items (bytes objects)."""
    data = b""
    i = 0
    while i < len(items):
        run = 1
        while i + run < len(items) and run < 128 and items[i + run] == items[i]:
            run += 1
        if run >= 2:
            data += bytes([0x80 | (run - 1)]) + items[i]
            i += run
            continue
        literal = 1
        while i + literal < len(items) and literal < 128 and (
                i + literal + 1 >= len(items) or items[i + literal] != items[i + literal + 1]):
            literal += 1
        data += bytes([literal - 1]) + b"".join(items[i:i + literal])
        i += literal
    return data


def rle(pixels, channels, nbytes):
    """pixels: list of tuples of channel values in mask order."""
    data = b""
    for position in range(nbytes):
        shift = 8 * (nbytes - 1 - position)
        for c in range(channels):
            data += packets([bytes([(p[c] >> shift) & 0xFF]) for p in pixels])
    return data


def tile(box, data, tag=b"RGBA"):
    return chunk(tag, struct.pack(">HHHH", *box) + data, 4)


def image(header, tiles, family=b"FOR4", align=4, before=b"", outer=None):
    cimg = group(family, b"CIMG", before + header + group(family, b"TBMP", b"".join(tiles), align), align)
    if outer:
        cimg = outer(cimg)
    return cimg


def save(name, data, rows=None):
    with open(os.path.join(out, name + ".iff"), "wb") as f:
        f.write(data)
    if rows is not None:
        with open(os.path.join(out, name + ".rows"), "wb") as f:
            f.write(rows)


def rgba_rows(pixels, width, height):
    """Expected 8-bit output of (a, r, g, b) pixels given in file channel order."""
    return b"".join(bytes([p[1], p[2], p[3], p[0]]) for p in pixels)


# A 4 x 4 tile with alpha and colour: channel values vary by pixel.
square = [((x * 60 + y) & 0xFF, x * 16, y * 32, 200 if (x + y) % 2 else 7) for y in range(4) for x in range(4)]
square_rows = rgba_rows(square, 4, 4)
save("tile4x4", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), rle(square, 4, 1))]), square_rows)
raw = b"".join(bytes(p) for p in square)
save("raw64", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), raw)]), square_rows)
save("none", image(tbhd(4, 4, 0x03, compression=0), [tile((0, 0, 3, 3), raw)]), square_rows)
save("none_short", image(tbhd(4, 4, 0x03, compression=0), [tile((0, 0, 3, 3), raw[:-1])]))

# The last packet of channel 0's plane asks for 3 bytes where 1 is left.
overrun = packets([bytes([1])] * 15) + bytes([0x82, 9]) + rle(square, 4, 1)
save("rle_overrun", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), overrun)]))

# QRL: colour pixel packets per row, then channel 0 per row; QR4: 4-byte pixels per row.
wide = [(9 if x < 3 else 250, 10, 20, 30) if x < 5 else (x, x * 3, 100, 7) for y in range(2) for x in range(8)]
qrl = b"".join(packets([bytes(p[1:]) for p in wide[y * 8:(y + 1) * 8]]) for y in range(2))
qrl += b"".join(packets([bytes(p[:1]) for p in wide[y * 8:(y + 1) * 8]]) for y in range(2))
save("qrl", image(tbhd(8, 2, 0x03, compression=2), [tile((0, 0, 7, 1), qrl)]), rgba_rows(wide, 8, 2))
qr4 = b"".join(packets([bytes(p) for p in wide[y * 8:(y + 1) * 8]]) for y in range(2))
save("qr4", image(tbhd(8, 2, 0x03, compression=3), [tile((0, 0, 7, 1), qr4)]), rgba_rows(wide, 8, 2))

# Padding: an odd chunk is padded to 8 in FOR8, to 4 in FOR4, to 2 in FORM.
odd = b"ODD!" + struct.pack(">I", 5) + b"12345"
save("for8", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), rle(square, 4, 1))], b"FOR8", 8,
                   before=chunk(b"ODD!", b"12345", 8)), square_rows)
save("for4", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), rle(square, 4, 1))],
                   before=chunk(b"ODD!", b"12345", 4)), square_rows)
save("form2", group(b"FORM", b"WRAP", chunk(b"ODD!", b"12345", 2) +
                    image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), rle(square, 4, 1))]), 2), square_rows)

# A nested group of unknown size ended by "GEND", and a chunk ended by "EOVC".
unknown = group(b"FOR4", b"JUNK", chunk(b"DATA", b"abcd", 4) + chunk(b"GEND", b"", 4), 4, size=0x80000001)
eovc = b"BLOB" + struct.pack(">I", 0x80000002) + b"xyzw" * 3 + b"EOVC" + struct.pack(">I", 0x80000000)
save("gend_eovc", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), rle(square, 4, 1))], before=unknown + eovc),
     square_rows)

save("prop_outside", image(tbhd(4, 4, 0x03), [], before=group(b"PRO4", b"ITEM", b"", 4)))
save("path", image(tbhd(4, 4, 0x03), [], before=chunk(b"PATH", b"/x", 4)))
save("form_cimg", image(tbhd(4, 4, 0x03), [tile((0, 0, 3, 3), raw)], b"FORM", 2))
save("bad_digit", image(tbhd(4, 4, 0x03), [], before=group(b"FOR1", b"JUNK", b"", 4)))

# Two tiles side by side, in either order; one of them missing.
left = [(255, x, y, 1) for y in range(4) for x in range(4)]
right = [(128, 100 + x, y, 2) for y in range(4) for x in range(4)]
both = [(left if x < 4 else right)[y * 4 + x % 4] for y in range(4) for x in range(8)]
left_tile = tile((0, 0, 3, 3), rle(left, 4, 1))
right_tile = tile((4, 0, 7, 3), rle(right, 4, 1))
save("side_left_first", image(tbhd(8, 4, 0x03, tiles=2), [left_tile, right_tile]), rgba_rows(both, 8, 4))
save("side_right_first", image(tbhd(8, 4, 0x03, tiles=2), [right_tile, left_tile]), rgba_rows(both, 8, 4))
save("missing_tile", image(tbhd(8, 4, 0x03, tiles=2), [left_tile]))
# Tiles of different heights stacked unevenly.
top = [(255, x, y, 3) for y in range(3) for x in range(4)]
bottom = [(255, x, 50 + y, 4) for y in range(1) for x in range(4)]
tall = [(200, 90, y, 5) for y in range(4) for x in range(4)]
uneven = [(top[y * 4 + x] if y < 3 else bottom[x]) if x < 4 else tall[y * 4 + x - 4] for y in range(4) for x in range(8)]
save("uneven", image(tbhd(8, 4, 0x03, tiles=3), [tile((4, 0, 7, 3), rle(tall, 4, 1)),
                                                 tile((0, 3, 3, 3), rle(bottom, 4, 1)),
                                                 tile((0, 0, 3, 2), rle(top, 4, 1))]), rgba_rows(uneven, 8, 4))

# Colour without alpha, grey, and 16-bit colour with alpha.
rgb = [(x * 10, y * 10, 77) for y in range(4) for x in range(4)]
save("rgb", image(tbhd(4, 4, 0x01), [tile((0, 0, 3, 3), rle(rgb, 3, 1))]),
     b"".join(bytes([p[0], p[1], p[2], 255]) for p in rgb))
grey = [(x * 40 + y,) for y in range(4) for x in range(4)]
save("grey", image(tbhd(4, 4, 0x00), [tile((0, 0, 3, 3), rle(grey, 1, 1))]),
     b"".join(bytes([p[0], p[0], p[0], 255]) for p in grey))
deep = [(0xFFFF - x * 0x1111, x * 0x1234, y * 0x4321, 0x00FF + x) for y in range(4) for x in range(4)]
save("deep16", image(tbhd(4, 4, 0x03, bytes_minus_one=1), [tile((0, 0, 3, 3), rle(deep, 4, 2))]),
     b"".join(bytes([p[1] >> 8, p[2] >> 8, p[3] >> 8, p[0] >> 8]) for p in deep))
with open(os.path.join(out, "deep16.rows16"), "wb") as f:
    f.write(b"".join(struct.pack("<HHHH", p[1], p[2], p[3], p[0]) for p in deep))

# Bounds: a side above 32768, a tile box outside the image.
save("too_wide", image(tbhd(40000, 4, 0x03), [tile((0, 0, 3, 3), raw)]))
save("box_outside", image(tbhd(4, 4, 0x03), [tile((0, 0, 4, 3), raw)]))

# Version, header fields, attribute fields and a depth tile.
fields = (b"\x04AB1" + struct.pack(">I", 8) + struct.pack(">II", 0x01020304, 7) +
          b"\x01AB2" + struct.pack(">I", 3) + b"xyz\0" + b"\0" * 8)
header = chunk(b"TBHD", struct.pack(">IIHHIHHIII", 4, 2, 3, 4, 0x07, 0, 1, 1, 5, 6), 4)
pixels = [(255, x, y, 9) for y in range(2) for x in range(4)]
depths = [(0x3F800000 + x * 0x10000 + y,) for y in range(2) for x in range(4)]
cimg = group(b"FOR4", b"CIMG", chunk(b"FVER", struct.pack(">I", 0x00020000), 4) + header +
             chunk(b"FLDS", fields, 4) +
             group(b"FOR4", b"TBMP", tile((0, 0, 3, 1), rle(pixels, 4, 1)) +
                   tile((0, 0, 3, 1), rle(depths, 1, 4), b"ZBUF"), 4), 4)
save("fields_depth", cimg, rgba_rows(pixels, 4, 2))
with open(os.path.join(out, "fields_depth.depth"), "wb") as f:
    f.write(b"".join(struct.pack("<I", d[0]) for d in depths))
