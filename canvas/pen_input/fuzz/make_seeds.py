#!/usr/bin/python3
"""Writes the seeds of the pen-packet fuzz targets: the shapes a tablet
driver, the ink platform and the pointer functions really give (a stroke with rising and falling
pressure, hovering, the eraser end, the barrel button, a coarse tablet, a
large screen, packets that pile up), in the byte layout the targets read.

The inputs on which the targets once failed lie beside these seeds (named for
their fault) and are not written here.

Run from this folder: ./make_seeds.py
"""
import os
import struct


def word(v):
    return struct.pack(">i", v)


def number(v):
    return struct.pack(">f", v)


# Wintab: flags, then the driver's answers.
def tablet(driver_numbers=False, devices=1, sys=(0, 0, 1920, 1080), default_out=(20000, 12000),
           x=(0, 44704, 0x00C80000), y=(0, 27940, 0x00C80000), pressure=(0, 1023), buttons=3,
           button_map=(1, 4, 7, 0)):
    b = bytes([1 if driver_numbers else 0])
    b += word(devices) + b"".join(word(v) for v in sys) + word(default_out[0]) + word(default_out[1])
    b += word(x[0]) + word(x[1]) + word(x[2]) + word(y[0]) + word(y[1]) + word(y[2])
    b += word(pressure[0]) + word(pressure[1]) + bytes([buttons]) + bytes(button_map)
    return b


def packet(x, y, pressure, buttons, cursor=1, control=0, azimuth=900, altitude=600, twist=0):
    return bytes([control]) + b"".join(
        word(v) for v in (cursor, buttons, x, y, 0, pressure, azimuth, altitude, twist))


def out(px, py, shift=5, height=1080):
    return px << shift, (height << shift) - (py << shift)


def stroke(start, end, steps, cursor=1, shift=5, height=1080, peak=800):
    b = b""
    for i in range(steps + 1):
        px = start[0] + (end[0] - start[0]) * i // steps
        py = start[1] + (end[1] - start[1]) * i // steps
        p = peak * min(i, steps - i) * 2 // steps + 20
        x, y = out(px, py, shift, height)
        b += packet(x + (i * 7) % 32, y - (i * 5) % 32, p, 1, cursor)
    x, y = out(end[0], end[1], shift, height)
    b += packet(x, y, 0, 0, cursor)
    return b


def hover(at, count, cursor=1):
    return b"".join(packet(*out(at[0] + i, at[1]), 0, 0, cursor) for i in range(count))


def wintab_seeds():
    window = (150, 120)
    yield "stroke.bin", tablet() + hover(window, 3) + stroke(window, (300, 200), 24)
    yield "eraser_end.bin", tablet() + hover(window, 2, 2) + stroke(window, (220, 160), 12, cursor=2)
    yield "first_packets_at_the_ends.bin", tablet() + b"".join(
        packet(*out(160, 130), p, 1, 0) for p in (0, 1022, 1023, 0, 512, 600))
    yield "barrel_button.bin", tablet() + packet(*out(160, 130), 0, 2) + packet(*out(160, 130), 0, 0) + \
        stroke(window, (200, 130), 6)
    yield "coarse_tablet.bin", tablet(x=(0, 21600, 0x01F40000), y=(0, 13500, 0x01F40000)) + \
        stroke(window, (250, 300), 16, shift=4)
    yield "large_screen.bin", tablet(True, sys=(0, 0, 5120, 2880), default_out=(5120 << 3, 2880 << 3)) + \
        stroke((140, 100), (260, 400), 20, shift=3, height=2880)
    piled = b"".join(packet(*out(170 + i, 140), 300 + i, 1, control=1) for i in range(40))
    yield "packets_pile_up.bin", tablet() + piled + stroke(window, (180, 150), 4)
    stale = packet(*out(170, 140), 400, 1) + packet(0, 0, 0, 0, control=2) + b"\xfb" + \
        packet(0, 0, 0, 0, control=2 | 8) + b"\xff" + word(0x1234)
    yield "stale_and_foreign_serials.bin", tablet() + stale + packet(*out(175, 140), 0, 0, control=3) + \
        packet(*out(175, 140), 500, 1, control=4) + packet(0, 0, 0, 0, control=5)
    yield "no_device.bin", tablet(devices=0) + stroke(window, (200, 200), 3)


# Ink: renderer scale, then the cursor, then events.
def cursor(cid=1, inverted=False, hard=True, metrics=True, pressure=(0, 1023), buttons=((0, 1), (1, 1))):
    flags = (1 if inverted else 0) | (2 if hard else 0) | (4 if metrics else 0)
    b = word(cid) + bytes([flags]) + word(pressure[0]) + word(pressure[1]) + bytes([len(buttons)])
    for bid, state in buttons:
        b += bytes([bid, state])
    return b


def values(vs):
    return bytes([len(vs)]) + b"".join(word(v) for v in vs)


CURSOR_DOWN, PACKETS, IN_AIR, STROKE, BUTTON_UP, OUT_OF_RANGE, RAISE, CHANGE, BUTTONS, SUSPEND, RESUME, TIME = (
    0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)


def ink_packets(points, per=3):
    flat = []
    for x, y, p in points:
        flat += [x, y, p][:per]
    return bytes([PACKETS]) + word(len(points)) + values(flat)


def ink_stroke(start, end, steps, per=3):
    b = bytes([IN_AIR]) + word(1) + values([start[0], start[1]][:2])
    b += bytes([BUTTONS]) + bytes([2, 0, 2, 1, 1])  # tip down, barrel up
    b += bytes([CURSOR_DOWN])
    for i in range(0, steps, 3):
        pts = []
        for j in range(i, min(i + 3, steps)):
            x = start[0] + (end[0] - start[0]) * j // steps
            y = start[1] + (end[1] - start[1]) * j // steps
            pts.append((x, y, 100 + 700 * min(j, steps - j) * 2 // steps))
        b += ink_packets(pts, per)
    b += bytes([BUTTONS]) + bytes([2, 0, 1, 1, 1]) + bytes([BUTTON_UP, STROKE])
    return b


def ink_seeds():
    scale = number(0.0378)
    yield "stroke.bin", scale + cursor() + ink_stroke((600, 900), (5200, 4100), 30)
    yield "repeated_packets.bin", scale + cursor() + bytes([CURSOR_DOWN]) + \
        ink_packets([(800, 800, 300), (800, 800, 300), (810, 800, 320)]) + bytes([STROKE])
    yield "no_pressure.bin", scale + cursor(metrics=False) + ink_stroke((700, 700), (2000, 2600), 12, per=2)
    yield "eraser.bin", scale + cursor(inverted=True) + ink_stroke((1000, 1000), (3000, 1500), 9) + \
        bytes([CHANGE]) + word(1) + b"\x00" + ink_stroke((1000, 2000), (1500, 2500), 6)
    yield "mouse_cursor.bin", scale + cursor(hard=False, buttons=((0, 1),)) + bytes([CURSOR_DOWN]) + \
        ink_packets([(900, 900, 0)]) + bytes([STROKE])
    yield "watchdog.bin", scale + cursor() + bytes([CURSOR_DOWN]) + ink_packets([(900, 900, 400)]) + \
        bytes([TIME, 60, TIME, 60, TIME, 120]) + ink_packets([(950, 900, 400)]) + bytes([OUT_OF_RANGE])
    yield "suspended.bin", scale + cursor() + bytes([CURSOR_DOWN, SUSPEND]) + ink_packets([(900, 900, 400)]) + \
        bytes([RESUME]) + ink_stroke((900, 900), (1200, 1400), 6)
    yield "other_events.bin", scale + cursor() + bytes([RAISE, 7, RAISE, 9, RAISE, 11, RAISE, 31]) + \
        ink_stroke((900, 900), (1000, 1000), 3)
    yield "high_dpi.bin", number(0.0756) + cursor(pressure=(0, 8191)) + ink_stroke((600, 900), (4000, 2100), 15)


# Pointer messages: kind (message, and answers that fail), the record, wParam,
# and for an update the history's counts and records.
UPDATE, DOWN, UP, ENTER, LEAVE = 0, 1, 2, 3, 4
INRANGE, INCONTACT, FIRSTBUTTON, SECONDBUTTON, PRIMARY = 0x2, 0x4, 0x10, 0x20, 0x2000
HIMETRIC = 26
PEN_FLAG_BARREL, PEN_FLAG_INVERTED, PEN_FLAG_ERASER = 0x1, 0x2, 0x4


def record(px, py, flags, pressure=512, pen_flags=0, pid=1, device=1, himetric=HIMETRIC):
    return bytes([pid, device]) + word(flags) + word(px) + word(py) + word(px * himetric) + \
        word(py * himetric) + word(pen_flags) + word(pressure)


def message(kind, px, py, flags, pressure=512, pen_flags=0, history=None, pid=1, device=1,
            himetric=HIMETRIC, entries=None):
    b = bytes([kind]) + record(px, py, flags, pressure, pen_flags, pid, device, himetric)
    b += word(pid | (flags & 0xFFFF) << 16)
    if kind == UPDATE:
        history = history or []
        count = entries if entries is not None else len(history) + 1
        b += word(count) + word(1) + bytes([min(len(history) + 1, 255)])
        b += record(px, py, flags, pressure, pen_flags, pid, device, himetric)
        for hx, hy, hp in history[:254]:
            b += record(hx, hy, flags, hp, pen_flags, pid, device, himetric)
    return b


def pointer_stroke(start, end, steps, per_frame=3, pen_flags=0, device=1, himetric=HIMETRIC):
    contact = INRANGE | INCONTACT | FIRSTBUTTON | PRIMARY
    b = message(ENTER, start[0], start[1], INRANGE | PRIMARY, 0, pen_flags, device=device, himetric=himetric)
    b += message(UPDATE, start[0], start[1], INRANGE | PRIMARY, 0, pen_flags, device=device, himetric=himetric)
    b += message(DOWN, start[0], start[1], contact, 200, pen_flags, device=device, himetric=himetric)
    for i in range(per_frame, steps + 1, per_frame):
        def at(j):
            return (start[0] + (end[0] - start[0]) * j // steps, start[1] + (end[1] - start[1]) * j // steps,
                    100 + 800 * min(j, steps - j) * 2 // steps)
        x, y, p = at(i)
        older = [at(j) for j in range(i - 1, i - per_frame, -1)]
        b += message(UPDATE, x, y, contact, p, pen_flags, older, device=device, himetric=himetric)
    b += message(UP, end[0], end[1], INRANGE | PRIMARY, 0, pen_flags, device=device, himetric=himetric)
    b += message(LEAVE, end[0], end[1], PRIMARY, 0, pen_flags, device=device, himetric=himetric)
    return b


def pointer_seeds():
    yield "stroke.bin", pointer_stroke((150, 120), (320, 300), 30)
    yield "eraser.bin", pointer_stroke((200, 200), (260, 240), 9, pen_flags=PEN_FLAG_INVERTED | PEN_FLAG_ERASER)
    yield "barrel_button.bin", message(DOWN, 180, 150, INRANGE | INCONTACT | SECONDBUTTON | PRIMARY, 300,
                                       PEN_FLAG_BARREL) + pointer_stroke((180, 150), (200, 170), 6)
    yield "two_digitisers.bin", pointer_stroke((150, 120), (250, 220), 12) + \
        pointer_stroke((160, 130), (240, 200), 12, device=2, himetric=13)
    many = [(150 + i % 100, 200, 400) for i in range(199)]
    yield "long_history.bin", message(DOWN, 150, 200, INRANGE | INCONTACT | FIRSTBUTTON | PRIMARY, 300) + \
        message(UPDATE, 250, 200, INRANGE | INCONTACT | FIRSTBUTTON | PRIMARY, 400, 0, many)
    yield "hover.bin", b"".join(message(UPDATE, 150 + i, 160, INRANGE | PRIMARY, 0) for i in range(8))
    yield "not_a_pen.bin", bytes([DOWN | 0x20]) + record(150, 150, INRANGE | INCONTACT, 300) + word(1 | 4 << 16) + \
        bytes([DOWN | 0x40]) + record(150, 150, INRANGE | INCONTACT, 300) + word(1 | 4 << 16) + \
        bytes([UPDATE | 0x80]) + record(150, 150, INRANGE | INCONTACT, 300) + word(1 | 4 << 16) + \
        word(3) + word(1) + bytes([0])
    yield "screen_edge.bin", pointer_stroke((0, 0), (120, 80), 6)


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "seeds", "wintab"), wintab_seeds())
    write(os.path.join(here, "seeds", "ink"), ink_seeds())
    write(os.path.join(here, "seeds", "pointer"), pointer_seeds())
