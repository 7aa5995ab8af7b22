#!/usr/bin/python3
"""Writes PSD files for the reader tests, with what the reader must make of
them. Part of the files are built here byte by byte from the published
layout, part are written by psd-tools.

For each case NAME: NAME.psd, NAME.expect (text: "size W H", "loaded 0|1",
then per layer, top layer first, "layer" name|x|y|w|h|opacity (a fraction)|visible|locked|
blend|tag) and NAME.words (each layer's premultiplied words, little-endian,
bottom row first, in the order of the layer lines). NAME.flat holds the
expected flat image in the same layout when the file has a merged image.
"""
import os
import random
import struct
import sys
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = random.Random(7)


def packbits(row):
    """A plain encoder: runs of 3 or more, literals otherwise."""
    res = bytearray()
    i = 0
    n = len(row)
    while i < n:
        r = 1
        while i + r < n and row[i + r] == row[i] and r < 128:
            r += 1
        if r >= 3:
            res += bytes([257 - r, row[i]])
            i += r
            continue
        j = i
        while j < n and j - i < 128:
            if j + 2 < n and row[j] == row[j + 1] == row[j + 2]:
                break
            j += 1
        res += bytes([j - i - 1]) + bytes(row[i:j])
        i = j
    return bytes(res)


def plane(w, h, f):
    return bytes(f(x, y) & 0xFF for y in range(h) for x in range(w))


def channel_data(code, data, w, h):
    if code == 0:
        return struct.pack(">H", 0) + data
    if code == 1:
        rows = [packbits(data[y * w:(y + 1) * w]) for y in range(h)]
        return struct.pack(">H", 1) + b"".join(struct.pack(">H", len(r)) for r in rows) + b"".join(rows)
    if code == 2:
        return struct.pack(">H", 2) + zlib.compress(data)
    if code == 3:
        delta = bytearray(data)
        for y in range(h):
            for x in range(w - 1, 0, -1):
                delta[y * w + x] = (data[y * w + x] - data[y * w + x - 1]) & 0xFF
        return struct.pack(">H", 3) + zlib.compress(bytes(delta))
    raise ValueError(code)


def block(key, data, sig=b"8BIM"):
    if len(data) % 2:
        data += b"\0"
    return sig + key + struct.pack(">I", len(data)) + data


def pascal(name):
    raw = bytes([len(name)]) + name
    return raw + b"\0" * ((4 - len(raw) % 4) % 4)


class Layer:
    def __init__(self, name, left, top, w, h, planes, codes=None, opacity=255, flags=0x08, key=b"norm",
                 blocks=b"", tag=None, display_name=None, mask=None):
        self.name, self.left, self.top, self.w, self.h = name, left, top, w, h
        # (left, top, w, h, default colour, flags, top-down plane or None): the
        # user mask, written as channel -2 with the mask's own box.
        self.mask = mask
        self.planes = planes          # {channel id: top-down bytes}
        self.codes = codes or {}
        self.opacity, self.flags, self.key = opacity, flags, key
        self.blocks, self.tag = blocks, tag
        self.display_name = display_name if display_name is not None else name.decode("latin-1")

    def channels(self):
        res = []
        for cid, data in self.planes.items():
            body = b"" if data is None else channel_data(self.codes.get(cid, 1), data, self.w, self.h)
            res.append((cid, body))
        if self.mask:
            left, top, w, h, _, _, data = self.mask
            res.append((-2, b"" if data is None else channel_data(self.codes.get(-2, 1), data, w, h)))
        return res

    def mask_data(self):
        if not self.mask:
            return struct.pack(">I", 0)
        left, top, w, h, default, flags, _ = self.mask
        return struct.pack(">IiiiiBBxx", 20, top, left, top + h, left + w, default, flags)

    def record(self):
        chans = self.channels()
        extra = self.mask_data() + struct.pack(">I", 8) + struct.pack(">II", 0xFFFF, 0xFFFF)
        extra += pascal(self.name) + self.blocks
        if self.tag is not None:
            extra += block(b"lclr", bytes([0, self.tag, 0, 0, 0, 0, 0, 0]))
        rec = struct.pack(">iiii", self.top, self.left, self.top + self.h, self.left + self.w)
        rec += struct.pack(">H", len(chans)) + b"".join(struct.pack(">hI", c, len(b)) for c, b in chans)
        rec += b"8BIM" + self.key + bytes([self.opacity, 0, self.flags, 0])
        rec += struct.pack(">I", len(extra)) + extra
        return rec, b"".join(b for _, b in chans)


def psd(w, h, layers, merged_planes=None, merged_code=1, count_sign=1, depth=8, channels=3, resources=b"", mode=None):
    if mode is None:
        mode = 1 if channels == 1 else 3
    head = b"8BPS" + struct.pack(">H", 1) + b"\0" * 6 + struct.pack(">HIIHH", channels, h, w, depth, mode)
    head += struct.pack(">I", 0) + struct.pack(">I", len(resources)) + resources
    if layers:
        recs = [l.record() for l in layers]
        info = struct.pack(">h", count_sign * len(layers)) + b"".join(r for r, _ in recs) + b"".join(d for _, d in recs)
        if len(info) % 2:
            info += b"\0"
        section = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
    else:
        section = b""
    body = head + struct.pack(">I", len(section)) + section
    planes = merged_planes or [bytes(w * h)] * channels
    if merged_code == 1:
        rows = [packbits(p[y * w:(y + 1) * w]) for p in planes for y in range(h)]
        body += struct.pack(">H", 1) + b"".join(struct.pack(">H", len(r)) for r in rows) + b"".join(rows)
    elif merged_code == 0:
        body += struct.pack(">H", 0) + b"".join(planes)
    else:
        body += struct.pack(">H", 2) + zlib.compress(b"".join(planes))
    return body


def premultiplied(r, g, b, a):
    if a != 255:
        r, g, b = ((a * c + 128) // 255 for c in (r, g, b))
    return a << 24 | b << 16 | g << 8 | r


def layer_words(w, h, red, green, blue, alpha):
    words = []
    for y in reversed(range(h)):
        for x in range(w):
            i = y * w + x
            words.append(premultiplied(red[i] if red else 0, green[i] if green else 0, blue[i] if blue else 0,
                                       alpha[i] if alpha else 255))
    return struct.pack("<%dI" % len(words), *words)


def write_case(name, data, doc_w, doc_h, expected, loaded=True, flat=None):
    """expected: list of (layer, words) top first; layer fields as in the .expect line."""
    with open(os.path.join(out, name + ".psd"), "wb") as f:
        f.write(data)
    lines = ["size %d %d" % (doc_w, doc_h), "loaded %d" % int(loaded)]
    words = b""
    for fields, w in expected:
        lines.append("layer " + "|".join(str(v) for v in fields))
        words += w
    with open(os.path.join(out, name + ".expect"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out, name + ".words"), "wb") as f:
        f.write(words)
    if flat is not None:
        with open(os.path.join(out, name + ".flat"), "wb") as f:
            f.write(flat)


def masked_alpha(l, alpha):
    """The transparency with the layer's user mask applied, as the reader
    applies it: inside the box by the plane, outside by the default colour,
    inverted when flag 4 says so, left alone when flag 2 disables it."""
    left, top, w, h, default, flags, data = l.mask
    if flags & 2:
        return alpha
    out = bytearray(alpha if alpha is not None else bytes([255]) * (l.w * l.h))
    for y in range(l.h):
        for x in range(l.w):
            mx, my = l.left + x - left, l.top + y - top
            m = data[my * w + mx] if 0 <= mx < w and 0 <= my < h and data is not None else default
            if flags & 4:
                m = 255 - m
            i = y * l.w + x
            out[i] = (out[i] * m + 127) // 255
    return bytes(out)


def expect_layer(l, doc_h, blend=0, visible=True, locked=False, tag=0):
    p = {k: (bytes(l.w * l.h) if v is None else v) for k, v in l.planes.items()}
    red, green, blue = p.get(0), p.get(1), p.get(2)
    only = red or green or blue
    red, green, blue = red or only, green or only, blue or only
    alpha = masked_alpha(l, p.get(-1)) if l.mask else p.get(-1)
    words = layer_words(l.w, l.h, red, green, blue, alpha) if l.w * l.h else b""
    return ((l.display_name, l.left, doc_h - l.top - l.h, l.w, l.h, l.opacity / 255, int(visible), int(locked), blend, tag),
            words)


def rgba_planes(w, h, seed):
    return {-1: plane(w, h, lambda x, y: (x * 37 + y * 11 + seed) % 256),
            0: plane(w, h, lambda x, y: x * 5 + seed),
            1: plane(w, h, lambda x, y: y * 7 + seed * 3),
            2: plane(w, h, lambda x, y: (x ^ y) + seed)}


W, H = 12, 9

# Names from "luni", an unknown extra block, every compression code, flags,
# blend keys and colour tags.
luni_name = "Ünïcode ✓"
units = luni_name.encode("utf-16-be")
luni = block(b"luni", struct.pack(">I", len(units) // 2) + units + (b"\0\0" if (len(units) // 2) % 2 else b""))
layers = [
    Layer(b"bottom", 0, 0, W, H, rgba_planes(W, H, 1), codes={-1: 0, 0: 1, 1: 2, 2: 3}, key=b"mul ", tag=3),
    Layer(b"ascii", 2, 1, 5, 4, rgba_planes(5, 4, 2), blocks=luni + block(b"zzzz", b"unknown data"), key=b"over",
          flags=0x0B, opacity=128, display_name=luni_name),
    Layer(b"zero", 1, 2, 4, 3, {-1: None, 0: None, 1: None, 2: None}, key=b"diff"),
    Layer(b"green only", -3, -2, 6, 5, {-1: plane(6, 5, lambda x, y: 40 * y), 1: plane(6, 5, lambda x, y: 9 * x)},
          key=b"lddg", codes={-1: 2, 1: 3}),
    Layer(b"empty", 0, 0, 0, 0, {-1: None}, key=b"scrn"),
]
blends = {b"norm": 0, b"mul ": 1, b"lddg": 2, b"scrn": 3, b"over": 4}
expected = [expect_layer(l, H, blends.get(l.key, 0), visible=not (l.flags & 2), locked=bool(l.flags & 1),
                         tag=l.tag or 0) for l in reversed(layers)]
merged = [plane(W, H, lambda x, y, k=k: x * 9 + y * 3 + k * 50) for k in range(3)]
flat = layer_words(W, H, merged[0], merged[1], merged[2], None)
write_case("mixed", psd(W, H, layers, merged), W, H, expected, flat=flat)
write_case("negative_count", psd(W, H, layers, merged, count_sign=-1), W, H, expected, flat=flat)

# Groups, as layered writers store them: a divider record below the
# members, the group's header above them, both marked by "lsct" (with the
# pass-through key in the headers). Group B (hidden) sits inside group A
# (opacity 128), whose visible members do not overlap: flattened into its
# members, they show the group's picture.
def group_record(name, section, opacity=255, flags=0x08, group_key=None):
    setting = struct.pack(">I", section) + (b"8BIM" + group_key if group_key else b"")
    return Layer(name, 0, 0, 0, 0, {-1: None, 0: None, 1: None, 2: None}, opacity=opacity, flags=flags,
                 key=b"norm", blocks=block(b"lsct", setting))


base = Layer(b"base", 0, 0, W, H, rgba_planes(W, H, 9))
child_low = Layer(b"child low", 1, 1, 5, 3, rgba_planes(5, 3, 3), key=b"mul ", opacity=200)
hidden_child = Layer(b"hidden child", 2, 2, 4, 3, rgba_planes(4, 3, 4), key=b"over")
child_high = Layer(b"child high", 0, 4, 6, 5, rgba_planes(6, 5, 6), key=b"scrn", flags=0x09)
top = Layer(b"top", 3, 0, 7, 2, rgba_planes(7, 2, 8))
grouped = [base, group_record(b"</Layer group>", 3), child_low, group_record(b"</Layer group>", 3), hidden_child,
           group_record(b"Group B", 2, flags=0x0A, group_key=b"pass"), child_high,
           group_record(b"Group A", 1, opacity=128, group_key=b"pass"), top]


def member(l, group_opacity, hidden, blend, locked=False):
    fields, words = expect_layer(l, H, blend, visible=not hidden and not (l.flags & 2), locked=locked)
    return fields[:5] + (l.opacity / 255 * group_opacity,) + fields[6:], words


write_case("groups", psd(W, H, grouped, merged), W, H,
           [member(top, 1, False, 0), member(child_high, 128 / 255, False, 3, locked=True),
            member(hidden_child, 128 / 255, True, 4), member(child_low, 128 / 255, False, 1),
            member(base, 1, False, 0)], flat=flat)

# User masks: a box smaller than its layer whose rows are packed (so the
# row count is the mask's, not the layer's) with the default colour showing
# the rest; a box beside the layer's edge whose default hides; an inverted
# mask; a disabled one; a layer without transparency of its own.
ramp = lambda w, h: plane(w, h, lambda x, y: (x * 60 + y * 25) % 256)
mask_layers = [
    Layer(b"small box", 1, 1, 6, 4, rgba_planes(6, 4, 2), mask=(2, 2, 3, 2, 255, 0, ramp(3, 2))),
    Layer(b"default hides", 6, 1, 5, 3, rgba_planes(5, 3, 5), mask=(7, 1, 4, 3, 0, 0, ramp(4, 3)), codes={-2: 0}),
    Layer(b"inverted", 0, 5, 6, 3, rgba_planes(6, 3, 7), mask=(0, 5, 6, 3, 0, 4, ramp(6, 3)), codes={-2: 2}),
    Layer(b"disabled", 6, 5, 4, 3, rgba_planes(4, 3, 1), mask=(6, 5, 4, 3, 0, 2, ramp(4, 3))),
    Layer(b"opaque", 8, 0, 3, 2, {0: plane(3, 2, lambda x, y: 90), 1: plane(3, 2, lambda x, y: 20),
                                  2: plane(3, 2, lambda x, y: 200)}, mask=(8, 0, 3, 2, 0, 0, ramp(3, 2))),
]
write_case("masks", psd(W, H, mask_layers, merged), W, H,
           [expect_layer(l, H) for l in reversed(mask_layers)], flat=flat)

# CMYK: a layer of four ink planes (255 where there is no ink) and
# transparency, read as the plain inverse: red = c x k / 255, rounded.
def light(c, k):
    return bytes((a * b + 127) // 255 for a, b in zip(c, k))


ink = {-1: plane(5, 4, lambda x, y: 60 * y + x), 0: plane(5, 4, lambda x, y: 50 * x + 3),
       1: plane(5, 4, lambda x, y: 255 - 30 * y), 2: plane(5, 4, lambda x, y: (x * y * 40) % 256),
       3: plane(5, 4, lambda x, y: 255 - 20 * x - y)}
cmyk_layer = Layer(b"inks", 1, 2, 5, 4, ink)
cmyk_words = layer_words(5, 4, light(ink[0], ink[3]), light(ink[1], ink[3]), light(ink[2], ink[3]), ink[-1])
cmyk_merged = [plane(W, H, lambda x, y, k=k: x * 20 + y * 7 + k * 40) for k in range(4)]
cmyk_flat = layer_words(W, H, *[light(cmyk_merged[k], cmyk_merged[3]) for k in range(3)], None)
write_case("cmyk_layer", psd(W, H, [cmyk_layer], cmyk_merged, channels=4, mode=4), W, H,
           [(("inks", 1, H - 2 - 4, 5, 4, 1.0, 1, 0, 0, 0), cmyk_words)], flat=cmyk_flat)

# A tall layer (strips of 128, 128 and 44 rows).
tall = Layer(b"tall", 0, 0, 3, 300, rgba_planes(3, 300, 5))
write_case("tall", psd(3, 300, [tall]), 3, 300, [expect_layer(tall, 300)])

# No layer records: the merged image in 3 and 4 channels and in grey.
rgb = [plane(W, H, lambda x, y, k=k: (x + 1) * (y + 2) * (k + 1)) for k in range(4)]
comp = layer_words(W, H, rgb[0], rgb[1], rgb[2], None)
composite = ("CompositeImage", 0, 0, W, H, 1.0, 1, 0, 0, 0)
# The fourth channel is the transparency of straight colour.
comp4 = layer_words(W, H, rgb[0], rgb[1], rgb[2], rgb[3])
write_case("merged4", psd(W, H, [], rgb, channels=4), W, H, [(composite, comp4)], flat=comp4)
write_case("merged3_raw", psd(W, H, [], rgb[:3], merged_code=0, channels=3), W, H, [(composite, comp)], flat=comp)
write_case("merged3_zip", psd(W, H, [], rgb[:3], merged_code=2, channels=3), W, H, [(composite, comp)], flat=comp)
grey = layer_words(W, H, rgb[1], rgb[1], rgb[1], None)
write_case("merged_grey", psd(W, H, [], [rgb[1]], channels=1), W, H, [(composite, grey)], flat=grey)

# 16 bits per channel, raw: the merged image reduced to 8 bits.
deep = [bytes(b for v in p for b in (v, v * 3 % 256)) for p in rgb[:3]]
deep_words = layer_words(W, H, *[bytes(((v << 8 | v * 3 % 256) + 128) // 257 for v in p) for p in rgb[:3]], None)
write_case("deep16", psd(W, H, [], deep, merged_code=0, depth=16), W, H, [(composite, deep_words)], flat=deep_words)

# Modes and depths that are refused with a reason: mode, depth, channels.
for name, mode, depth, channels in [("float32", 3, 32, 3), ("lab", 9, 8, 3), ("multichannel", 7, 8, 2),
                                    ("duotone", 8, 8, 1), ("bitmap", 0, 1, 1), ("indexed16", 2, 16, 1),
                                    ("cmyk_short", 4, 8, 3)]:
    sample = max(1, depth // 8)
    with open(os.path.join(out, name + ".psd"), "wb") as f:
        f.write(psd(W, H, [], [bytes(sample * W * H)] * channels, merged_code=0, depth=depth, channels=channels,
                    mode=mode))

# Damaged files: a channel length past the end, a record box of negative
# width, a huge document, a truncated file.
base = psd(W, H, layers, merged)
for name, data in [("truncated", base[:len(base) // 2]),
                   ("bad_signature", b"8BPX" + base[4:]),
                   ("version3", base[:4] + struct.pack(">H", 3) + base[6:]),
                   ("version2", base[:4] + struct.pack(">H", 2) + base[6:])]:
    with open(os.path.join(out, name + ".psd"), "wb") as f:
        f.write(data)
neg = Layer(b"neg", 5, 0, 2, 2, rgba_planes(2, 2, 1))
rec = bytearray(psd(W, H, [neg], merged))
at = rec.index(struct.pack(">iiii", 0, 5, 2, 7))
rec[at:at + 16] = struct.pack(">iiii", 0, 5, 2, -7)
with open(os.path.join(out, "negative_width.psd"), "wb") as f:
    f.write(bytes(rec))
rec = bytearray(psd(W, H, [neg], merged))
at = rec.index(struct.pack(">hI", -1, len(channel_data(1, neg.planes[-1], 2, 2))))
rec[at + 2:at + 6] = struct.pack(">I", 0x7FFFFFF0)
with open(os.path.join(out, "channel_past_end.psd"), "wb") as f:
    f.write(bytes(rec))
