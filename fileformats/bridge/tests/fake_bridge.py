#!/usr/bin/python3
"""A stand-in bridge program that gives the answers the real one never
gives. QM_FAKE_BRIDGE_MODE chooses the answer; every mode reads the request
named after "/file" and writes its response where the request asks.
QM_FAKE_FORMAT names the decoded format (PNG unless set); QM_FAKE_PIXELS
names a file whose bytes an OpenFromFile answer carries."""
import os
import struct
import sys
import time

LAYOUT = "<3iB3x2i2d100s100s520s520s520s"


def text(field):
    return field.decode("utf-16-le").split("\0")[0]


def field(value, size):
    return value.encode("utf-16-le").ljust(size, b"\0")


def main():
    mode = os.environ.get("QM_FAKE_BRIDGE_MODE", "")
    request_path = sys.argv[sys.argv.index("/file") + 1]
    with open(request_path, "rb") as source:
        request = struct.unpack(LAYOUT, source.read())
    width, height, channels = request[0], request[1], request[2]
    command, response_path = text(request[8]), text(request[10])
    tmp = os.environ.get("TMPDIR", "/tmp")
    if mode == "hang":
        time.sleep(1000)
    if mode == "record-args":
        with open(os.path.join(tmp, "args.txt"), "w", encoding="utf-8") as out:
            out.write("\n".join(sys.argv[1:]) + "\n" + text(request[12]) + "\n")
    pixel_path = ""
    if command == "SaveToFile":
        if mode == "wide":
            width += 1
        if mode == "keep":
            with open(text(request[11]), "rb") as source, open(os.path.join(tmp, "sent.bin"), "wb") as out:
                out.write(source.read())
    elif command == "GetSize":
        width, height, channels = 3, 1000, 4
    elif command == "OpenFromFile":
        width = int(os.environ.get("QM_FAKE_WIDTH", "3"))
        height = int(os.environ.get("QM_FAKE_HEIGHT", "1000"))
        channels = 4
        if mode == "channels3":
            channels = 3
        size = width * height * 4 - (1 if mode == "short" else 0)
        folder = os.path.join(tmp, "elsewhere") if mode == "elsewhere" else tmp
        os.makedirs(folder, exist_ok=True)
        name = "other.tmp" if mode == "prefix" else "QMPfake%d.tmp" % os.getpid()
        pixel_path = os.path.join(folder, name)
        target = os.path.join(tmp, "target.bin") if mode == "link" else pixel_path
        with open(target, "wb") as out:
            given = os.environ.get("QM_FAKE_PIXELS", "")
            if given:
                with open(given, "rb") as source:
                    out.write(source.read())
            else:
                # Row r holds words r * 65536 + x, bytes in file order.
                for r in range(height):
                    out.write(b"".join(struct.pack("<I", r * 65536 + x) for x in range(width)))
            out.truncate(size)
        if mode == "link":
            os.symlink(target, pixel_path)
    response = struct.pack(LAYOUT, width, height, channels, 0, 0, 0, 300.0, 300.0, field("", 100),
                           field(os.environ.get("QM_FAKE_FORMAT", "PNG"), 100), field("", 520), field(pixel_path, 520), field("", 520))
    with open(response_path, "wb") as out:
        out.write(response)
    return 1


if __name__ == "__main__":
    sys.exit(main())
