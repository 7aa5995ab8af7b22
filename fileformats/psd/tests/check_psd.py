#!/usr/bin/python3
"""Outside checks of the PSD format for the tests.

check_psd.py packbits FILE
    FILE holds pairs of (u32 n, n bytes): a row, then our packing of it. PIL's
    PackBits decoder and psd-tools' each decode every packing.
check_psd.py read PSD EXPECT
    psd-tools and PIL read our PSD; EXPECT describes the stack (see below).
check_psd.py write FOLDER
    psd-tools writes PSD files with .expect/.words descriptions (the format of
    make_psd_cases.py).
check_psd.py merged PSD STRAIGHT W H
    PIL and psd-tools show our merged image as the straight RGBA bytes in
    STRAIGHT (top row first), within 2.
check_psd.py modes FOLDER
    psd-tools writes CMYK, indexed and 16-bit documents, each with the
    reference's reading of it (see write_modes).
check_psd.py resave IN OUT
    psd-tools parses IN and saves it again as OUT.

EXPECT for "read": "size W H", then per layer from the bottom of the stack
"layer name|opacity byte|visible|blend key|colour tag|locked", then the file
EXPECT.words: per layer W x H premultiplied little-endian words, bottom row
first, then the composite (opaque) in the same layout.
"""
import os
import struct
import sys
import warnings

warnings.simplefilter("ignore")


def outside_unpackbits(packed, n):
    """The row as PIL's PackBits decoder and psd-tools' each read it; None
    where a decoder refuses it."""
    from PIL import Image
    from psd_tools.compression import rle_impl

    readings = []
    try:
        readings.append(Image.frombytes("L", (n, 1), packed, "packbits", "L").tobytes() if n else b"")
    except (ValueError, OSError):
        readings.append(None)
    try:
        readings.append(rle_impl.decode(packed, n) if n else b"")
    except ValueError:
        readings.append(None)
    return readings


def packbits_check(path):
    data = open(path, "rb").read()
    at = rows = 0
    while at < len(data):
        (n,) = struct.unpack_from("<I", data, at)
        row = data[at + 4:at + 4 + n]
        at += 4 + n
        (m,) = struct.unpack_from("<I", data, at)
        packed = data[at + 4:at + 4 + m]
        at += 4 + m
        if m % 2:
            sys.exit("row %d: odd packed length %d" % (rows, m))
        for name, reading in zip(("PIL", "psd-tools"), outside_unpackbits(packed, n)):
            if reading != row:
                sys.exit("row %d of %d bytes: %s reads it otherwise" % (rows, n, name))
        rows += 1
    print("%d rows agree" % rows)


def words_image(words, w, h):
    """Premultiplied paint-core words (bottom row first) as straight RGBA
    bytes, top row first."""
    out = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            v = words[y * w + x]
            a = v >> 24
            rgb = [(v >> s) & 0xFF for s in (0, 8, 16)]
            if a == 0:
                rgb = [0, 0, 0]
            elif a != 255:
                rgb = [min(255, int(c * 255 / a + 0.5)) for c in rgb]
            out += bytes(rgb + [a])
    return bytes(out)


def close(got, want, tolerance):
    return len(got) == len(want) and all(abs(a - b) <= tolerance for a, b in zip(got, want))


def read_check(path, expect):
    from PIL import Image
    from psd_tools import PSDImage

    lines = open(expect, encoding="utf-8").read().splitlines()
    w, h = (int(v) for v in lines[0].split()[1:])
    layers = [l[6:].split("|") for l in lines[1:] if l.startswith("layer ")]
    blob = open(expect + ".words", "rb").read()
    words = struct.unpack("<%dI" % (len(blob) // 4), blob)
    psd = PSDImage.open(path)
    errors = []
    if psd.size != (w, h):
        errors.append("size %r" % (psd.size,))
    got = list(psd)
    if len(got) != len(layers):
        errors.append("layer count %d" % len(got))
    for i, (layer, want) in enumerate(zip(got, layers)):
        name, opacity, visible, key, tag, locked = want
        if layer.name != name:
            errors.append("layer %d name %r" % (i, layer.name))
        if layer.opacity != int(opacity):
            errors.append("layer %d opacity %d" % (i, layer.opacity))
        if layer.visible != (visible == "1"):
            errors.append("layer %d visible" % i)
        if layer.blend_mode.value != key.encode():
            errors.append("layer %d blend %r" % (i, layer.blend_mode))
        if layer.bbox != (0, 0, w, h):
            errors.append("layer %d bbox %r" % (i, layer.bbox))
        blocks = layer._record.tagged_blocks
        colour = blocks.get_data(b"lclr")
        colour_value = getattr(colour, "value", colour)
        if int(colour_value if colour_value is not None else 0) != int(tag):
            errors.append("layer %d colour tag %r" % (i, colour))
        lock = blocks.get_data(b"lspf")
        lock_value = getattr(lock, "value", lock)
        if (locked == "1") != bool(lock_value) or (locked == "1") != layer._record.flags.transparency_protected:
            errors.append("layer %d lock %r" % (i, lock))
        pixels = layer.topil().convert("RGBA").tobytes()
        want_pixels = words_image(words[i * w * h:(i + 1) * w * h], w, h)
        # Alpha and the colour of opaque and empty pixels are exact, the
        # rest within the rounding of the division by alpha.
        for p in range(w * h):
            a = want_pixels[4 * p + 3]
            g, e = pixels[4 * p:4 * p + 4], want_pixels[4 * p:4 * p + 4]
            if g[3] != a or not close(g, e, 0 if a in (0, 255) else 1):
                if a == 0 and g[3] == 0:
                    continue
                errors.append("layer %d pixel %d: %r for %r" % (i, p, tuple(g), tuple(e)))
                break
    composite = words_image(words[len(layers) * w * h:], w, h)
    rgb = bytes(b for i, b in enumerate(composite) if i % 4 != 3)
    if psd.topil().convert("RGB").tobytes() != rgb:
        errors.append("psd-tools composite differs")
    if Image.open(path).convert("RGB").tobytes() != rgb:
        errors.append("PIL merged image differs")
    print("\n".join(errors) if errors else "ok")


def merged_check(path, straight, w, h):
    """The merged image of our file as PIL and psd-tools' own decoding show
    it, against the straight RGBA bytes (top row first) of the composite."""
    from PIL import Image
    from psd_tools import PSDImage

    want = open(straight, "rb").read()
    errors = []
    shown = Image.open(path)
    if shown.mode != "RGBA" or not close(shown.tobytes(), want, 2):
        errors.append("PIL shows %s %r" % (shown.mode, shown.tobytes()[:16]))
    psd = PSDImage.open(path)
    planes = psd._record.image_data.get_data(psd._record.header)
    got = bytes(planes[k][p] for p in range(w * h) for k in range(4)) if len(planes) == 4 else b""
    if not close(got, want, 2):
        errors.append("psd-tools' merged channels %r" % got[:16])
    # topil() takes transparent colour to be matted with white, as
    # Photoshop stores it, so only its opaque pixels and alpha compare.
    top = psd.topil().convert("RGBA").tobytes()
    for p in range(w * h):
        a = want[4 * p + 3]
        if top[4 * p + 3] != a or (a == 255 and not close(top[4 * p:4 * p + 3], want[4 * p:4 * p + 3], 2)):
            errors.append("psd-tools topil() pixel %d: %r" % (p, top[4 * p:4 * p + 4]))
            break
    print("\n".join(errors) if errors else "ok")


def premultiplied_words(image):
    """Paint-core words of a PIL image, bottom row first."""
    rgba = image.convert("RGBA")
    w, h = rgba.size
    data = rgba.tobytes()
    words = []
    for y in reversed(range(h)):
        for x in range(w):
            r, g, b, a = data[4 * (y * w + x):4 * (y * w + x) + 4]
            if a != 255:
                r, g, b = ((a * c + 128) // 255 for c in (r, g, b))
            words.append(a << 24 | b << 16 | g << 8 | r)
    return struct.pack("<%dI" % len(words), *words)


def write_case(folder, name, psd, w, h, layers, flat=None):
    psd.save(os.path.join(folder, name + ".psd"))
    lines = ["size %d %d" % (w, h), "loaded 1"]
    blob = b""
    for fields, words in layers:
        lines.append("layer " + "|".join(str(v) for v in fields))
        blob += words
    open(os.path.join(folder, name + ".expect"), "w", encoding="utf-8").write("\n".join(lines) + "\n")
    open(os.path.join(folder, name + ".words"), "wb").write(blob)
    if flat is not None:
        open(os.path.join(folder, name + ".flat"), "wb").write(flat)


def write_files(folder):
    from PIL import Image
    from psd_tools import PSDImage
    from psd_tools.constants import BlendMode, ChannelID, Compression
    from psd_tools.psd import PSD, FileHeader
    from psd_tools.psd.image_data import ImageData
    from psd_tools.psd.image_resources import ImageResources
    from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo,
                                              LayerAndMaskInformation, LayerFlags, LayerInfo, LayerRecord,
                                              LayerRecords)

    os.makedirs(folder, exist_ok=True)
    w, h = 13, 7
    rgba = Image.new("RGBA", (w, h))
    rgba.putdata([(x * 19 % 256, y * 31 % 256, (x * y) % 256, (x * 40 + y * 9) % 256) for y in range(h)
                  for x in range(w)])
    opaque = rgba.convert("RGB")
    flat = premultiplied_words(opaque)
    composite = ("CompositeImage", 0, 0, w, h, 1.0, 1, 0, 0, 0)
    write_case(folder, "pil_rgb", PSDImage.frompil(opaque), w, h, [(composite, flat)], flat)
    # Four channels: the fourth is the transparency.
    rgba_words = premultiplied_words(rgba)
    write_case(folder, "pil_rgba", PSDImage.frompil(rgba), w, h, [(composite, rgba_words)], rgba_words)
    grey = rgba.convert("L")
    grey_words = premultiplied_words(grey.convert("RGB"))
    write_case(folder, "pil_grey", PSDImage.frompil(grey), w, h, [(composite, grey_words)], grey_words)

    # Layers from PIL images through psd-tools' own records and codecs.
    # The same as a large document (PSB, version 2: long lengths and 4-byte
    # row counts).
    for version, case in ((1, "psdtools_layers"), (2, "psdtools_layers_psb")):
        header = FileHeader(version=version, channels=3, height=h, width=w, depth=8, color_mode=3)
        layer_table = [("RLE layer", rgba, 0, 0, Compression.RLE, BlendMode.NORMAL, 255, True),
                 ("Zip layer", rgba.crop((2, 1, 9, 6)), 2, 1, Compression.ZIP, BlendMode.SCREEN, 200, True),
                 ("Predicted", rgba.crop((0, 0, 5, 4)).rotate(90, expand=True), 3, 2, Compression.ZIP_WITH_PREDICTION,
                  BlendMode.MULTIPLY, 64, False)]
        records, channel_lists, expected = [], [], []
        blend_values = {BlendMode.NORMAL: 0, BlendMode.SCREEN: 3, BlendMode.MULTIPLY: 1}
        for name, image, left, top, compression, blend, opacity, visible in layer_table:
            lw, lh = image.size
            bands = dict(zip("RGBA", image.split()))
            infos, datas = [], []
            for cid, band in [(ChannelID.TRANSPARENCY_MASK, "A"), (ChannelID.CHANNEL_0, "R"),
                              (ChannelID.CHANNEL_1, "G"), (ChannelID.CHANNEL_2, "B")]:
                data = ChannelData(compression=compression)
                data.set_data(bands[band].tobytes(), lw, lh, 8, version)
                infos.append(ChannelInfo(id=cid, length=data._length))
                datas.append(data)
            records.append(LayerRecord(top=top, left=left, bottom=top + lh, right=left + lw, channel_info=infos,
                                       blend_mode=blend, opacity=opacity, flags=LayerFlags(visible=visible),
                                       name=name))
            channel_lists.append(ChannelDataList(datas))
            expected.insert(0, ((name, left, h - top - lh, lw, lh, opacity / 255, int(visible), 0, blend_values[blend], 0),
                                premultiplied_words(image)))
        info = LayerInfo(layer_count=len(records), layer_records=LayerRecords(records),
                         channel_image_data=ChannelImageData(channel_lists))
        image_data = ImageData(compression=Compression.RLE)
        image_data.set_data([band.tobytes() for band in opaque.split()], header)
        record = PSD(header=header, image_resources=ImageResources.new(),
                     layer_and_mask_information=LayerAndMaskInformation(layer_info=info), image_data=image_data)
        write_case(folder, case, PSDImage(record), w, h, expected, flat)


def write_modes(folder):
    """Documents in other colour modes and depths, each NAME.psd with
    NAME.ref: the reference's reading as straight RGBA bytes, top row first
    (for NAME_layer.ref, the first layer's)."""
    import subprocess
    import numpy as np
    from PIL import Image
    from psd_tools import PSDImage
    from psd_tools.constants import ChannelID, ColorMode, Compression
    from psd_tools.psd import PSD, FileHeader
    from psd_tools.psd.color_mode_data import ColorModeData
    from psd_tools.psd.image_data import ImageData
    from psd_tools.psd.image_resources import ImageResources
    from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo,
                                              LayerAndMaskInformation, LayerInfo, LayerRecord, LayerRecords)

    os.makedirs(folder, exist_ok=True)
    w, h = 13, 7

    def save_ref(name, image):
        open(os.path.join(folder, name + ".ref"), "wb").write(image.convert("RGBA").tobytes())

    # CMYK as PIL holds it; ImageMagick's conversion without a profile is the
    # reference.
    cmyk = Image.new("CMYK", (w, h))
    cmyk.putdata([(x * 19 % 256, y * 31 % 256, (x * y * 7) % 256, (x * 40 + y * 9) % 256) for y in range(h)
                  for x in range(w)])
    path = os.path.join(folder, "cmyk.psd")
    PSDImage.frompil(cmyk).save(path)
    rgb = subprocess.run(["convert", path + "[0]", "-colorspace", "sRGB", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    save_ref("cmyk", Image.frombytes("RGB", (w, h), rgb))

    def document(name, header, planes, compression, colour_data=None, layer_info=None):
        image_data = ImageData(compression=compression)
        image_data.set_data(planes, header)
        record = PSD(header=header, image_resources=ImageResources.new(),
                     color_mode_data=ColorModeData(colour_data or b""),
                     layer_and_mask_information=LayerAndMaskInformation(layer_info=layer_info),
                     image_data=image_data)
        path = os.path.join(folder, name + ".psd")
        PSDImage(record).save(path)
        return PSDImage.open(path)

    # Indexed colour: one plane of indices and a table of 256 colours.
    table = bytes((i * 7 + 3) % 256 for i in range(256)) + bytes((255 - i) for i in range(256)) + \
        bytes((i * 13) % 256 for i in range(256))
    indices = bytes((x * 37 + y * 11) % 256 for y in range(h) for x in range(w))
    header = FileHeader(channels=1, height=h, width=w, depth=8, color_mode=ColorMode.INDEXED)
    save_ref("indexed", document("indexed", header, [indices], Compression.RLE, table).topil())

    # 16 bits per channel, merged image and one layer with transparency, the
    # layer's planes zipped with prediction; psd-tools' 8-bit reduction is
    # the reference.
    def deep(f):
        return np.array([[f(x, y) for x in range(w)] for y in range(h)], dtype=">u2").tobytes()
    colour = [deep(lambda x, y, k=k: (x * 5003 + y * 7919 + k * 21001) % 65536) for k in range(3)]
    alpha = deep(lambda x, y: ((x * 3 + y * 17) % 256) * 257)
    infos, datas = [], []
    for cid, data in [(ChannelID.TRANSPARENCY_MASK, alpha), (ChannelID.CHANNEL_0, colour[2]),
                      (ChannelID.CHANNEL_1, colour[0]), (ChannelID.CHANNEL_2, colour[1])]:
        channel = ChannelData(compression=Compression.ZIP_WITH_PREDICTION)
        channel.set_data(data, w, h, 16)
        infos.append(ChannelInfo(id=cid, length=channel._length))
        datas.append(channel)
    layer = LayerRecord(top=0, left=0, bottom=h, right=w, channel_info=infos, name="Deep")
    info = LayerInfo(layer_count=1, layer_records=LayerRecords([layer]),
                     channel_image_data=ChannelImageData([ChannelDataList(datas)]))
    header = FileHeader(channels=3, height=h, width=w, depth=16, color_mode=ColorMode.RGB)
    deep_psd = document("rgb16", header, colour, Compression.ZIP_WITH_PREDICTION, layer_info=info)
    save_ref("rgb16", deep_psd.topil())
    save_ref("rgb16_layer", list(deep_psd)[0].topil())


def main():
    mode = sys.argv[1]
    if mode == "packbits":
        packbits_check(sys.argv[2])
    elif mode == "read":
        read_check(sys.argv[2], sys.argv[3])
    elif mode == "write":
        write_files(sys.argv[2])
    elif mode == "merged":
        merged_check(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    elif mode == "modes":
        write_modes(sys.argv[2])
    elif mode == "resave":
        from psd_tools import PSDImage
        PSDImage.open(sys.argv[2]).save(sys.argv[3])
        print("ok")


main()
