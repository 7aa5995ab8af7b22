#!/usr/bin/python3
"""Outside reference for the codec tests, through PIL.

write DIR: writes files in the layouts other programs produce, each with
  NAME.rgba beside it: width and height (two little-endian 32-bit numbers)
  and then the pixels as PIL decodes them, in R, G, B, A order.
check FILE RGBA DPI MODE: exits 0 when PIL reads FILE with the size and
  pixels of RGBA (MODE "rgba" compares all four channels, "rgb" colour only)
  and, when DPI is above 0, that resolution within 0.1.
jpegquant FILE: prints the first entry of the luminance quantisation table.
"""
import io
import struct
import subprocess
import sys
import zlib

from PIL import Image


def pattern(width, height, alpha=True):
    image = Image.new("RGBA", (width, height))
    for y in range(height):
        for x in range(width):
            a = (x * 37 + y * 11) % 256 if alpha else 255
            image.putpixel((x, y), ((x * 29) % 256, (y * 53) % 256, (x * y * 7) % 256, a))
    return image


def save_expected(directory, name, image):
    rgba = image.convert("RGBA")
    with open(f"{directory}/{name}.rgba", "wb") as out:
        out.write(struct.pack("<II", *rgba.size))
        out.write(rgba.tobytes())


def bmp_file(width, height, bits, compression, masks, palette, rows_bottom_up, top_down):
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(row.ljust(stride, b"\0") for row in rows_bottom_up)
    return bmp_bytes(width, height, bits, compression, masks, palette, pixels, top_down)


def bmp_bytes(width, height, bits, compression, masks, palette, pixels, top_down=False):
    header_size = 40
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks else b""
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + header_size + len(extra) + len(table)
    info = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height, 1, bits,
                       compression, len(pixels), 2835, 2835, len(palette), 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + extra + table + pixels


def rle_cases(directory):
    """Run-length coded BMPs as viewers meet them: encoded runs, absolute
    runs (an odd one padded to a word), rows ended early. Each row is coded
    from the bottom up."""
    palette = [((i * 16) % 256, (i * 40) % 256, 255 - i * 16) for i in range(16)]
    w, h = 19, 11
    rle8 = b""
    for y in range(h):
        if y % 3 == 2:
            rle8 += bytes((7, y % 16)) + b"\x00\x00"  # a row ended early
            continue
        rle8 += bytes((5, y % 16)) + b"\x00\x03" + bytes((1, 2, 3)) + b"\x00"
        rle8 += bytes((11, (y + 5) % 16)) + b"\x00\x00"
    rle4 = b""
    for y in range(h):
        if y % 4 == 3:
            rle4 += bytes((3, 0x9f)) + b"\x00\x00"
            continue
        rle4 += bytes((6, 0x12 + y)) + b"\x00\x04" + bytes((0x34, 0x56 + y))
        rle4 += bytes((9, 0x7a)) + b"\x00\x00"
    rle4 += b"\x00\x01"
    for name, bits, compression, coded in (("rle8.bmp", 8, 1, rle8), ("rle4.bmp", 4, 2, rle4)):
        with open(f"{directory}/{name}", "wb") as out:
            out.write(bmp_bytes(w, h, bits, compression, None, palette, coded))
        save_expected(directory, name, Image.open(f"{directory}/{name}"))


def magick_cases(directory, opaque):
    """Files ImageMagick writes: a run-length coded 8-bit BMP and a
    JPEG-compressed TIFF."""
    opaque.quantize(40).save(f"{directory}/magick_source.png")
    for name, arguments in (("magick_rle8.bmp", ["-compress", "RLE", "BMP3:"]),
                            ("magick_jpeg.tif", ["-compress", "JPEG", ""])):
        subprocess.run(["convert", f"{directory}/magick_source.png"] + arguments[:2] +
                       [arguments[2] + f"{directory}/{name}"], check=True)
        save_expected(directory, name, Image.open(f"{directory}/{name}"))
    with open(f"{directory}/magick_rle8.bmp", "rb") as source:
        if struct.unpack("<I", source.read()[30:34])[0] != 1:
            sys.exit("ImageMagick wrote no run-length coded BMP")


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)


def write_cases(directory):
    base = pattern(19, 11)
    opaque = base.convert("RGB")

    def both(name, image, fmt, **options):
        image.save(f"{directory}/{name}", fmt, **options)
        save_expected(directory, name, Image.open(f"{directory}/{name}"))

    both("palette.bmp", opaque.quantize(16).convert("P"), "BMP")
    both("onebit.bmp", opaque.convert("1"), "BMP")
    both("rgb24.bmp", opaque, "BMP")
    both("progressive.jpg", opaque, "JPEG", progressive=True, quality=85)
    both("grey.jpg", opaque.convert("L"), "JPEG")
    both("interlaced.png", base, "PNG", interlace=1)
    both("palette.png", opaque.quantize(40), "PNG")
    both("grey.png", opaque.convert("L"), "PNG")
    both("lzw.tif", base, "TIFF", compression="tiff_lzw")
    both("deflate.tif", opaque, "TIFF", compression="tiff_adobe_deflate")
    both("jpeg.tif", opaque, "TIFF", compression="jpeg")
    both("ycbcr_jpeg.tif", opaque.convert("YCbCr"), "TIFF", compression="jpeg")
    # libtiff's own writer codes JPEG as YCbCr with 2 x 2 subsampling.
    subprocess.run(["tiffcp", "-c", "jpeg", f"{directory}/deflate.tif", f"{directory}/subsampled_jpeg.tif"], check=True)
    save_expected(directory, "subsampled_jpeg.tif", Image.open(f"{directory}/subsampled_jpeg.tif"))
    Image.new("F", (4, 3), 0.5).save(f"{directory}/float.tif", "TIFF")
    rle_cases(directory)
    magick_cases(directory, opaque)
    frames = [opaque.quantize(64), Image.new("RGB", (19, 11), (255, 0, 0)).quantize(4)]
    frames[0].save(f"{directory}/animated.gif", "GIF", save_all=True, append_images=frames[1:], duration=100)
    save_expected(directory, "animated.gif", Image.open(f"{directory}/animated.gif"))

    # Rows that PIL cannot write: top-down and bit-field BMPs, 16-bit PNG.
    w, h = 5, 3
    colours = [[((x * 60) % 256, (y * 90) % 256, (x + y) * 30 % 256) for x in range(w)] for y in range(h)]
    rows_top_first = [b"".join(bytes((b, g, r)) for (r, g, b) in row) for row in colours]
    with open(f"{directory}/topdown.bmp", "wb") as out:
        out.write(bmp_file(w, h, 24, 0, None, [], rows_top_first, True))
    rows32 = [b"".join(struct.pack("<I", (r << 24) | (g << 16) | (b << 8) | 0x80) for (r, g, b) in row)
              for row in colours]
    with open(f"{directory}/bitfields.bmp", "wb") as out:
        out.write(bmp_file(w, h, 32, 3, [0xff000000, 0x00ff0000, 0x0000ff00], [], rows32[::-1], False))
    expected = Image.new("RGBA", (w, h))
    for y in range(h):
        for x in range(w):
            expected.putpixel((x, y), colours[y][x] + (255,))
    save_expected(directory, "topdown.bmp", expected)
    save_expected(directory, "bitfields.bmp", expected)

    rows16 = b""
    expected16 = Image.new("RGBA", (w, h))
    for y in range(h):
        rows16 += b"\0"
        for x in range(w):
            sample = [(x * 13007 + c * 5000 + y * 999) % 65536 for c in range(4)]
            rows16 += struct.pack(">4H", *sample)
            expected16.putpixel((x, y), tuple(s >> 8 for s in sample))
    png16 = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 16, 6, 0, 0, 0)) +
             png_chunk(b"IDAT", zlib.compress(rows16)) + png_chunk(b"IEND", b""))
    with open(f"{directory}/deep.png", "wb") as out:
        out.write(png16)
    save_expected(directory, "deep.png", expected16)


def check(path, expected_path, dpi, mode):
    with open(expected_path, "rb") as source:
        width, height = struct.unpack("<II", source.read(8))
        expected = source.read()
    image = Image.open(path)
    if image.size != (width, height):
        sys.exit(f"size {image.size} != {(width, height)}")
    pixels = image.convert("RGBA").tobytes()
    step = 4
    for i in range(0, len(expected), step):
        got, want = pixels[i:i + 4], expected[i:i + 4]
        if (mode == "rgb" and got[:3] != want[:3]) or (mode == "rgba" and got != want):
            sys.exit(f"pixel {i // 4}: {tuple(got)} != {tuple(want)}")
    if dpi > 0:
        found = image.info.get("dpi")
        if not found or abs(found[0] - dpi) > 0.1 or abs(found[1] - dpi) > 0.1:
            sys.exit(f"dpi {found} != {dpi}")


def main():
    command = sys.argv[1]
    if command == "write":
        write_cases(sys.argv[2])
    elif command == "check":
        check(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5])
    elif command == "jpegquant":
        print(Image.open(sys.argv[2]).quantization[0][0])
    elif command == "dpi":
        found = Image.open(sys.argv[2]).info.get("dpi")
        print("none" if not found else f"{found[0]:.2f} {found[1]:.2f}")


if __name__ == "__main__":
    main()
