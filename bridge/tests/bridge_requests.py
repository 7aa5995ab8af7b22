#!/usr/bin/python3
"""Requests written with struct, as an outside program would, sent to the
real bridge program. Usage: bridge_requests.py PROGRAM CASE; exits 0 when
the case holds, else prints why and exits 1."""
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

LAYOUT = "<3iB3x2i2d100s100s520s520s520s"
PROGRAM = sys.argv[1]
WORK = tempfile.mkdtemp(dir=os.environ.get("TMPDIR", "/tmp"))
os.environ["TMPDIR"] = WORK


def text(field):
    return field.decode("utf-16-le").split("\0")[0]


def field(value, size):
    return value.encode("utf-16-le").ljust(size, b"\0")


def record(command="", fmt="", response="", pixels="", image="", width=0, height=0, channels=0,
           use_quality=0, quality=0, unit=0, rx=0.0, ry=0.0):
    return struct.pack(LAYOUT, width, height, channels, use_quality, quality, unit, rx, ry,
                       field(command, 100), field(fmt, 100), field(response, 520), field(pixels, 520),
                       field(image, 520))


def run(request_bytes, args=None, timeout=None):
    request = os.path.join(WORK, "request")
    with open(request, "wb") as out:
        out.write(request_bytes)
    done = subprocess.run([PROGRAM] + (args or ["/file", request]), capture_output=True, timeout=timeout)
    return done.returncode, done.stderr.decode()


def fail(why):
    print(why)
    sys.exit(1)


def expect(condition, why):
    if not condition:
        fail(why)


def open_image(path, **response_args):
    response = os.path.join(WORK, "response")
    code, _ = run(record("OpenFromFile", response=response, image=path))
    expect(code == 1, f"open exit {code}")
    with open(response, "rb") as source:
        values = struct.unpack(LAYOUT, source.read())
    os.unlink(response)
    return values


def save(pixels, width, height, target, fmt="PNG", **extra):
    pixel_path = os.path.join(WORK, "pixels")
    with open(pixel_path, "wb") as out:
        out.write(pixels)
    response = os.path.join(WORK, "response")
    if os.path.exists(response):
        os.unlink(response)
    code, err = run(record("SaveToFile", fmt=fmt, response=response, pixels=pixel_path, image=target,
                           width=width, height=height, channels=4, **extra))
    return code, err, response


def case_round_trips():
    # 1 x 1 keeps its four bytes; 3 rows come back bottom row first.
    one = bytes((10, 20, 30, 255))
    target = os.path.join(WORK, "one.png")
    code, err, _ = save(one, 1, 1, target)
    expect(code == 1, f"save exit {code} {err}")
    values = open_image(target)
    expect(values[:3] == (1, 1, 4), f"header {values[:3]}")
    expect(text(values[9]) == "PNG", f"format {text(values[9])}")
    with open(text(values[11]), "rb") as source:
        expect(source.read() == one, "1 x 1 bytes differ")
    image = Image.new("RGBA", (2, 3))
    for y in range(3):
        for x in range(2):
            image.putpixel((x, y), (y * 80, x * 100, 7, 255))
    rows_path = os.path.join(WORK, "rows.bmp")
    image.save(rows_path)
    values = open_image(rows_path)
    with open(text(values[11]), "rb") as source:
        data = source.read()
    expect(len(data) == 2 * 3 * 4, "pixel file size")
    for file_row, image_row in enumerate((2, 1, 0)):
        expect(data[file_row * 8 + 2] == image_row * 80, f"file row {file_row} is not image row {image_row}")
    expect(text(values[9]) == "BMP", "format name")


def case_resolution_and_quality():
    pixels = bytes((0, 0, 255, 255)) * (8 * 8)
    target = os.path.join(WORK, "cm.png")
    code, err, _ = save(pixels, 8, 8, target, unit=3, rx=100.0, ry=100.0)
    expect(code == 1, err)
    dpi = Image.open(target).info.get("dpi")
    expect(dpi and abs(dpi[0] - 254) < 0.5 and abs(dpi[1] - 254) < 0.5, f"dpi {dpi}")
    target = os.path.join(WORK, "none.png")
    code, err, _ = save(pixels, 8, 8, target, unit=2, rx=0.0, ry=300.0)
    expect(code == 1, err)
    expect("dpi" not in Image.open(target).info, "a resolution was set")
    target = os.path.join(WORK, "q50.jpg")
    code, err, _ = save(pixels, 8, 8, target, fmt="JPEG", use_quality=1, quality=50)
    expect(code == 1, err)
    expect(Image.open(target).quantization[0][0] == 16, "not quality 50")
    # The switch in capitals is the same switch.
    response = os.path.join(WORK, "size")
    code, _ = run(record("GetSize", response=response, image=target), ["/FILE", os.path.join(WORK, "request")])
    with open(response, "rb") as source:
        values = struct.unpack(LAYOUT, source.read())
    expect(code == 1 and values[:3] == (8, 8, 4), f"GetSize {code} {values[:3]}")


def case_malformed():
    pixel_path = os.path.join(WORK, "pixels")
    with open(pixel_path, "wb") as out:
        out.write(bytes(2 * 2 * 4 - 1))
    target = os.path.join(WORK, "never.png")
    response = os.path.join(WORK, "response")
    good = dict(fmt="PNG", response=response, pixels=pixel_path, image=target, width=2, height=2, channels=4)

    def variant(**changes):
        values = dict(good)
        values.update(changes)
        return record("SaveToFile", **values)

    unterminated = bytearray(variant())
    unterminated[140:240] = "P".encode("utf-16-le") * 50
    long_path = bytearray(variant())
    long_path[1280:1800] = "a".encode("utf-16-le") * 260
    cases = {
        "short request": (variant()[:1799], None),
        "/file last": (variant(), ["/file"]),
        "pixel file one byte short": (variant(), None),
        "3 channels": (variant(channels=3, width=1, height=1), None),
        "zero width": (variant(width=0), None),
        "negative height": (variant(height=-2), None),
        "huge size": (variant(width=30001, height=30001), None),
        "unterminated format": (bytes(unterminated), None),
        "over-long image path": (bytes(long_path), None),
        "jpeg in small letters": (variant(fmt="jpeg", width=1, height=1), None),
    }
    for name, (request_bytes, args) in cases.items():
        code, err = run(request_bytes, args)
        expect(code == 255, f"{name}: exit {code}")
        expect(err.count("\n") == 1, f"{name}: stderr {err!r}")
        expect(not os.path.exists(response), f"{name}: a response was written")
        expect(not os.path.exists(target), f"{name}: an image was written")
    leftovers = [n for n in os.listdir(WORK) if n.startswith("QMP")]
    expect(not leftovers, f"pixel files left: {leftovers}")


def case_unwritable_response_and_unreadable_files():
    # A response that cannot be written fails the run and leaves no pixel
    # file; a FIFO or a device named as a file to read is refused at once,
    # never waited on.
    image = os.path.join(WORK, "small.png")
    Image.new("RGBA", (2, 2), (1, 2, 3, 255)).save(image)
    folder = os.path.join(WORK, "a folder")
    os.mkdir(folder)
    for command in ("OpenFromFile", "GetSize"):
        code, err = run(record(command, response=folder, image=image))
        expect(code == 255, f"{command} into a folder: exit {code}")
        expect(err.count("\n") == 1, f"{command} into a folder: stderr {err!r}")
    fifo = os.path.join(WORK, "fifo")
    os.mkfifo(fifo)
    response = os.path.join(WORK, "response")
    pixels = os.path.join(WORK, "pixels")
    with open(pixels, "wb") as out:
        out.write(bytes(2 * 2 * 4))
    target = os.path.join(WORK, "never.png")
    save = dict(fmt="PNG", response=response, width=2, height=2, channels=4)
    cases = {
        "FIFO to open": record("OpenFromFile", response=response, image=fifo),
        "FIFO to measure": record("GetSize", response=response, image=fifo),
        "device to open": record("OpenFromFile", response=response, image="/dev/zero"),
        "FIFO of pixels": record("SaveToFile", pixels=fifo, image=target, **save),
        "folder of pixels": record("SaveToFile", pixels=folder, image=target, **save),
    }
    for name, request_bytes in cases.items():
        try:
            code, err = run(request_bytes, timeout=60)
        except subprocess.TimeoutExpired:
            fail(f"{name}: the bridge waits on it")
        expect(code == 255, f"{name}: exit {code}")
        expect(not os.path.exists(response), f"{name}: a response was written")
    expect(not os.path.exists(target), "an image was written")
    leftovers = [n for n in os.listdir(WORK) if n.startswith("QMP")]
    expect(not leftovers, f"pixel files left: {leftovers}")


def gradient(width=8, height=4):
    """Straight RGBA pixels, top row first: alpha from 0 to 255 across the
    picture, and the half-transparent pure green (0, 128, 0, 128)."""
    pixels = [((x * 29 + y * 7) % 256, (x * 53 + 100) % 256, (y * 71 + x) % 256, (x * 37 + y * 64) % 256)
              for y in range(height) for x in range(width)]
    pixels[0] = (0, 128, 0, 128)
    pixels[1] = (255, 0, 0, 1)
    pixels[2] = (40, 50, 60, 0)
    pixels[3] = (1, 2, 3, 255)
    return width, height, pixels


def pixel_file(width, height, pixels):
    """B, G, R, A bytes, bottom row first."""
    rows = [pixels[y * width:(y + 1) * width] for y in range(height)]
    return b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)


def premultiplied(pixels):
    return [tuple((c * a * 2 + 255) // 510 for c in (r, g, b)) + (a,) if a else (0, 0, 0, 0)
            for (r, g, b, a) in pixels]


def case_save_takes_straight_colour():
    # The pixel file's colour is straight: the image written is the one an
    # encoder writes from the same straight pixels.
    width, height, pixels = gradient()
    reference = Image.frombytes("RGBA", (width, height), b"".join(bytes(p) for p in pixels))
    for fmt, ext in (("PNG", "png"), ("TIFF", "tif")):
        target = os.path.join(WORK, "bridge." + ext)
        code, err, _ = save(pixel_file(width, height, pixels), width, height, target, fmt=fmt)
        expect(code == 1, f"{fmt}: save exit {code} {err}")
        expected = os.path.join(WORK, "pil." + ext)
        reference.save(expected)
        written, wanted = Image.open(target), Image.open(expected)
        expect(written.mode == wanted.mode == "RGBA", f"{fmt}: modes {written.mode} {wanted.mode}")
        expect(written.getpixel((0, 0)) == (0, 128, 0, 128), f"{fmt}: first pixel {written.getpixel((0, 0))}")
        expect(written.tobytes() == wanted.tobytes(), f"{fmt}: pixels differ from the straight source")


def case_open_premultiplies_png_only():
    width, height, pixels = gradient()
    source = Image.frombytes("RGBA", (width, height), b"".join(bytes(p) for p in pixels))
    for fmt, ext, expected in (("TIFF", "tif", pixels), ("PNG", "png", premultiplied(pixels))):
        path = os.path.join(WORK, "source." + ext)
        source.save(path)
        values = open_image(path)
        expect(values[:3] == (width, height, 4), f"{fmt}: header {values[:3]}")
        expect(text(values[9]) == fmt, f"{fmt}: format {text(values[9])}")
        pixel_path = text(values[11])
        with open(pixel_path, "rb") as answer:
            data = answer.read()
        os.unlink(pixel_path)
        expect(data == pixel_file(width, height, expected), f"{fmt}: pixel file is not as expected")


def case_large_pictures_are_not_decoded():
    # A valid 7000 x 7000 picture (49 million pixels, beyond the bridge's 40.96
    # million) in a few kilobytes: GetSize answers it from the header, Open
    # refuses it, and neither decodes it (196 MB of words).
    import resource
    import zlib
    width = height = 7000
    rows = (b"\0" * (1 + (width + 7) // 8)) * height  # 1-bit grey, no filter
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    path = os.path.join(WORK, "large.png")
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    response = os.path.join(WORK, "size")
    code, _ = run(record("GetSize", response=response, image=path))
    with open(response, "rb") as source:
        values = struct.unpack(LAYOUT, source.read())
    expect(code == 1 and values[:2] == (width, height), f"GetSize {code} {values[:2]}")
    code, _ = run(record("OpenFromFile", response=os.path.join(WORK, "response"), image=path))
    expect(code == 255, f"open exit {code}")
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
    expect(peak < 100, f"the bridge grew to {peak} MB")


if __name__ == "__main__":
    globals()["case_" + sys.argv[2]]()
