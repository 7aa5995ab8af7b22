#!/usr/bin/python3
"""Writes tiny.cur (4x4, 32 bits with alpha, hot spot 1,2) and tiny.ico
(4x4, 24 bits with a mask) for the icon and cursor tests."""
import struct


def image_file(kind, bits, rows, mask_rows, hot=(0, 0)):
    width = len(rows[0])
    height = len(rows)
    colour = b''
    for row in reversed(rows):
        line = b''.join(struct.pack('<I', p)[:bits // 8] for p in row)
        colour += line + b'\0' * ((-len(line)) % 4)
    mask = b''
    for row in reversed(mask_rows):
        byte = sum(0x80 >> x for x, bit in enumerate(row) if bit)
        mask += bytes([byte, 0, 0, 0])
    dib = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, bits, 0, 0, 0, 0, 0, 0) + colour + mask
    first, second = (hot if kind == 2 else (1, bits))
    entry = struct.pack('<BBBBHHII', width, height, 0, 0, first, second, len(dib), 6 + 16)
    return struct.pack('<HHH', 0, kind, 1) + entry + dib


# Cursor: straight alpha; the top row is opaque red, half green, clear, opaque blue.
cursor_rows = [[0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF]] + [[0xFF000000] * 4] * 3
open('tiny.cur', 'wb').write(image_file(2, 32, cursor_rows, [[0] * 4] * 4, hot=(1, 2)))

# Icon: no alpha, so the mask decides: the left column is transparent.
icon_rows = [[0xFFFFFF, 0x00FF00, 0x0000FF, 0xFF0000]] * 4
open('tiny.ico', 'wb').write(image_file(1, 24, icon_rows, [[1, 0, 0, 0]] * 4))
