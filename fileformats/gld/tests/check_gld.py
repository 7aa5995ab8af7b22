#!/usr/bin/python3
"""The GLD layout, walked with struct, for the tests.

check_gld.py walk FILE
    Checks that FILE is one complete zlib stream holding a version-3 header,
    records that end where their lengths say, pixel counts of w x h x 4 and
    a flat image of w x h words at its offset. Prints the header, then per
    record name|x|y|w|h|opacity|visible|blend|locked, and "flat" with the
    flat image's words (hex, top row first, alpha red green blue).
check_gld.py png FILE FOLDER
    Exports every layer's pixels to FOLDER/<index>.png with PIL and prints,
    per layer, the straight RGBA bytes PIL reads back from the PNG (hex).
check_gld.py make FOLDER
    Writes GLD files of versions 1, 2 and 3 with empty layers, text
    attachments, unknown record tails and truncated data, each with
    NAME.expect and NAME.words (see the PSD tests' generator).
"""
import os
import struct
import sys
import zlib


def walk(path):
    raw = open(path, "rb").read()
    d = zlib.decompressobj()
    data = d.decompress(raw)
    if not d.eof or d.unused_data:
        sys.exit("not one complete zlib stream")
    version, reserved, w, h, count, flat = struct.unpack_from(">hhiihI", data, 0)
    print("header %d %d %d %d %d" % (version, reserved, w, h, count))
    at = 18
    for _ in range(count):
        (length,) = struct.unpack_from(">I", data, at)
        at += 4
        end = at + length
        (n,) = struct.unpack_from(">H", data, at)
        name = data[at + 2:at + 2 + n].decode("utf-8")
        p = at + 2 + n
        kind, x, y, lw, lh, opacity, visible, blend, locked, count_bytes = struct.unpack_from(">BiiiiBBBBI", data, p)
        p += 25
        if count_bytes != lw * lh * 4:
            sys.exit("pixel count %d for %d x %d" % (count_bytes, lw, lh))
        p += count_bytes
        (m,) = struct.unpack_from(">I", data, p)
        p += 4 + m
        entries = data[p]
        p += 1
        for _ in range(entries):
            (m,) = struct.unpack_from(">I", data, p)
            p += 4 + m
        (attachments,) = struct.unpack_from(">H", data, p)
        p += 2
        if p != end or attachments:
            sys.exit("record of %s ends at %d, not %d" % (name, p, end))
        print("|".join(str(v) for v in (name, x, y, lw, lh, opacity, visible, blend, locked)))
        at = end
    if at != flat or flat + w * h * 4 != len(data):
        sys.exit("flat image at %d of %d bytes, records end at %d" % (flat, len(data), at))
    print("flat " + data[flat:].hex())


def export_png(path, folder):
    from PIL import Image
    data = zlib.decompress(open(path, "rb").read())
    count = struct.unpack_from(">h", data, 12)[0]
    at = 18
    for i in range(count):
        (length,) = struct.unpack_from(">I", data, at)
        at += 4
        (n,) = struct.unpack_from(">H", data, at)
        lw, lh = struct.unpack_from(">ii", data, at + 2 + n + 9)
        p = at + 2 + n + 25
        words = struct.unpack_from(">%dI" % (lw * lh), data, p)
        rgba = b"".join(bytes([(v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24]) for v in words)
        name = os.path.join(folder, "%d.png" % i)
        if lw and lh:
            Image.frombytes("RGBA", (lw, lh), rgba).save(name)
            print(Image.open(name).convert("RGBA").tobytes().hex())
        else:
            print("empty")
        at += length


def text(s):
    b = s.encode("utf-8")
    return struct.pack(">H", len(b)) + b


def record(version, name, x, y, w, h, opacity, visible, blend, locked, pixels, tail=b"", attachments=(),
           entries=()):
    r = text(name) + struct.pack(">BiiiiBBB", 0, x, y, w, h, opacity, visible, blend)
    if version >= 2:
        r += bytes([locked])
    r += struct.pack(">I", len(pixels) * 4) + struct.pack(">%dI" % len(pixels), *pixels)
    r += struct.pack(">I", 3) + b"abc"
    r += bytes([len(entries)]) + b"".join(struct.pack(">I", len(e)) + e for e in entries)
    r += struct.pack(">H", len(attachments)) + b"".join(struct.pack(">I", len(a)) + a for a in attachments)
    return struct.pack(">I", len(r + tail)) + r + tail


def premultiplied(v):
    a, r, g, b = v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255
    if a != 255:
        r, g, b = ((a * c + 128) // 255 for c in (r, g, b))
    return a << 24 | b << 16 | g << 8 | r


def make(folder):
    os.makedirs(folder, exist_ok=True)
    W, H = 10, 8
    blends = {0: 0, 10: 1, 1: 2, 12: 3, 11: 4, 7: 0}
    attachment = (b"e" + text("Hello") + text("Serif") + struct.pack(">HIBHH", 24, 0xFF00FF00, 1, 3, 4) +
                  b"\x01\x00\x01")

    def layer_pixels(w, h, seed):
        return [((x * 40 + y * 7 + seed) % 256) << 24 | (x * 20 % 256) << 16 | (y * 30 % 256) << 8 | seed
                for y in range(h) for x in range(w)]

    layer_table = [  # name, x, y, w, h, opacity, visible, blend, locked, seed, extras
        ("bottom", 0, 0, W, H, 100, 1, 0, 0, 1, {}),
        ("with text", 2, 3, 4, 2, 29, 0, 12, 1, 2, {"attachments": (attachment,)}),
        ("tail", -1, 5, 3, 4, 50, 1, 10, 0, 3, {"tail": b"unknown trailing data",
                                                 "entries": (b"x" * 5, b"")}),
        ("empty", 0, 0, 0, 0, 100, 1, 7, 0, 4, {}),
    ]
    for version in (1, 2, 3):
        body = b""
        lines = ["size %d %d" % (W, H), "loaded 1"]
        words = []
        expected = []
        for name, x, y, w, h, opacity, visible, blend, locked, seed, extras in layer_table:
            pixels = layer_pixels(w, h, seed)
            body += record(version, name, x, y, w, h, opacity, visible, blend, locked, pixels, **extras)
            top_down = [premultiplied(v) for v in pixels]
            bottom_up = [v for row in reversed(range(h)) for v in top_down[row * w:(row + 1) * w]]
            expected.insert(0, ("layer " + "|".join(str(v) for v in (
                name, x, H - y - h, w, h, opacity / 100, visible, locked if version >= 2 else 0, blends[blend], 0)),
                bottom_up))
        header = struct.pack(">hhiih", version, 0, W, H, len(layer_table))
        flat = [0xFF000000 | (x * 25) << 16 | y * 31 for y in range(H) for x in range(W)]
        if version >= 3:
            header += struct.pack(">I", len(header) + 4 + len(body))
        data = header + body + struct.pack(">%dI" % len(flat), *flat)
        name = "version%d" % version
        open(os.path.join(folder, name + ".gld"), "wb").write(zlib.compress(data))
        for line, w in expected:
            lines.append(line)
            words += w
        open(os.path.join(folder, name + ".expect"), "w", encoding="utf-8").write("\n".join(lines) + "\n")
        open(os.path.join(folder, name + ".words"), "wb").write(struct.pack("<%dI" % len(words), *words))
        if version == 3:
            flat_words = [v for row in reversed(range(H)) for v in flat[row * W:(row + 1) * W]]
            flat_words = [(v & 0xFF00FF00) | (v >> 16 & 255) | (v & 255) << 16 for v in flat_words]
            open(os.path.join(folder, name + ".flat"), "wb").write(
                struct.pack("<%dI" % len(flat_words), *flat_words))
            # Cut inside the third record: the first two stay.
            cut = data[:len(header) + len(record(3, *layer_table[0][:9], layer_pixels(W, H, 1))) +
                       len(record(3, *layer_table[1][:9], layer_pixels(4, 2, 2), attachments=(attachment,))) + 30]
            open(os.path.join(folder, "truncated.gld"), "wb").write(zlib.compress(cut))
            lines = ["size %d %d" % (W, H), "loaded 0"] + [l for l, _ in expected[2:]]
            open(os.path.join(folder, "truncated.expect"), "w").write("\n".join(lines) + "\n")
            words = [v for _, w in expected[2:] for v in w]
            open(os.path.join(folder, "truncated.words"), "wb").write(struct.pack("<%dI" % len(words), *words))
            # A pixel count that is not w x h x 4.
            bad = bytearray(data)
            at = bad.index(struct.pack(">I", W * H * 4))
            bad[at:at + 4] = struct.pack(">I", 0x7FFFFFFC)
            open(os.path.join(folder, "bad_count.gld"), "wb").write(zlib.compress(bytes(bad)))


mode = sys.argv[1]
if mode == "walk":
    walk(sys.argv[2])
elif mode == "png":
    export_png(sys.argv[2], sys.argv[3])
elif mode == "make":
    make(sys.argv[2])
