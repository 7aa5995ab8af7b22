#!/usr/bin/python3
"""Writes WPI pen files and, for each, the document a reader must make of it.

Usage: wpi_cases.py OUTDIR         fixtures: NAME.wpi and NAME.expected
       wpi_cases.py --seeds OUTDIR only the .wpi files (fuzzing seeds)

The files are built packet by packet with struct from the format's tables;
the expected documents come from this script's own model of the reading and
grouping rules. An expected file lists, in order:
  result 0|1           whether the reader answers success (and loaded)
  log LEVEL message    each line the reader logs
  layer / stroke       the start of a layer or a stroke
  p x y pressure tiltX tiltY timestamp   one point (x, y as %.17g)
"""
import os
import random
import struct
import sys

KNOWN = {0x01: 6, 0x11: 9, 0x31: 9, 0x61: 6, 0x64: 6, 0x65: 6, 0xC2: 6, 0xF1: 3}


def decode_length(byte):
    return (1, 6, 36, 216)[byte >> 6] * (byte & 0x3F)


# Packet builders ----------------------------------------------------------

def descriptor(fmt=2):
    return bytes([0x01, 0x06, 0x10, fmt, 0x20, 0x30])


def physical():
    return bytes([0x11, 0x09, 1, 2, 3, 4, 5, 6, 7])


def date():
    return bytes([0x31, 0x09, 20, 24, 1, 2, 3, 4, 5])


def coord(x, y):
    return bytes([0x61, 0x06]) + struct.pack('>hh', x, y)


def pressure(kind, raw):
    return bytes([0x64, 0x06, kind, 0]) + struct.pack('>H', raw)


def tilt(x, y):
    return bytes([0x65, 0x06]) + struct.pack('>bb', x, y) + b'\0\0'


def timestamp(kind, value):
    return bytes([0xC2, 0x06, kind]) + struct.pack('>I', value)[1:]


def status(byte):
    return bytes([0xF1, 0x03, byte])


def unknown(tag, length_byte, fill=0xEE):
    n = decode_length(length_byte)
    return bytes([tag, length_byte]) + bytes([fill]) * max(0, n - 2)


# The reading model ----------------------------------------------------------

class Model:
    def __init__(self):
        self.logs = []
        self.layers = []          # list of strokes, stroke = list of points
        self.pressure = 0
        self.tilt = (0, 0)
        self.time = 0

    def log(self, message):
        self.logs.append(('SEVERE', message))

    def first_point(self):
        if self.layers and self.layers[-1] and len(self.layers[-1][-1]) == 1:
            return self.layers[-1][-1][0]
        return None

    def run(self, data):
        if not data:
            self.log('invalid file descriptor')
            return False
        if data[0] != 1:
            self.log('bad packet tag: 1 expected for file descriptor')
            self.log('invalid file descriptor')
            return False
        if len(data) < 2:
            self.log('bad input stream')
            self.log('invalid file descriptor')
            return False
        if decode_length(data[1]) != 6:
            self.log('invalid file descriptor')
            return False
        if (data[3] if len(data) > 3 else 0) != 2:
            self.log('Invalid coordinate format - currently only cooridnates are supported')
            self.log('invalid file descriptor')
            return False
        pos = 6
        last = (0.0, 0.0)
        pen_down, new_layer, new_stroke = False, True, True
        while pos < len(data):
            tag = data[pos]
            pos += 1
            if tag not in KNOWN:
                if pos >= len(data):
                    self.log('truncated packet dropped')
                    break
                n = decode_length(data[pos])
                pos += 1
                if n == 0:
                    self.log('packet length is invlaid')
                    continue
                if n == 1:
                    pos -= 1
                    continue
                if len(data) - pos < n - 2:
                    self.log('truncated packet dropped')
                    break
                pos += n - 2
                continue
            n = KNOWN[tag]
            if tag != 0x01 and len(data) - pos < n - 1 and (
                    pos >= len(data) or decode_length(data[pos]) == n):
                self.log('truncated packet dropped')
                break
            if tag == 0x01:
                self.log('multipe file descriptors found')
                return False
            ok = decode_length(data[pos]) == n
            body = data[pos + 1:pos + n - 1]
            pos += n - 1
            failure = {0x11: 'failed to parse file physical parameters',
                       0x31: 'failed to parse file date', 0x61: 'failed to parse coordinate',
                       0x64: 'failed to parse pressure value', 0x65: 'failed to parse tilt value',
                       0xC2: 'failed to parse timestamp',
                       0xF1: 'failed to parse status change'}[tag]
            if not ok:
                # The length byte alone was read.
                pos -= n - 2
                if tag == 0xC2:
                    self.time = 0
                self.log(failure)
                return False
            if tag == 0x61:
                rx, ry = struct.unpack('>hh', body)
                x, y = (rx + 5.0) / 10.0, (ry + 2.5) / 5.0
                if (x, y) == last:
                    continue
                last = (x, y)
                point = [x, y, max(self.pressure, 0), self.tilt[0], self.tilt[1], self.time]
                if new_layer or not self.layers:
                    self.layers.append([[point]])
                    new_layer = new_stroke = False
                elif new_stroke or not self.layers[-1]:
                    new_stroke = False
                    self.layers[-1].append([point])
                else:
                    self.layers[-1][-1].append(point)
            elif tag == 0x64:
                kind, raw = body[0], struct.unpack('>H', body[2:4])[0]
                if kind in (1, 5):
                    self.pressure = raw // 4
                elif kind == 6:
                    self.pressure = struct.unpack('>h', body[2:4])[0]
                else:
                    self.logs.append(('WARNING', 'invalid pressure algorithm type'))
                    self.log(failure)
                    return False
                p = self.first_point()
                if p:
                    p[2] = max(self.pressure, 0)
            elif tag == 0x65:
                self.tilt = struct.unpack('>bb', body[0:2])
                p = self.first_point()
                if p:
                    p[3], p[4] = self.tilt
            elif tag == 0xC2:
                self.time = struct.unpack('>I', b'\0' + body[1:4])[0] if body[0] == 17 else 0
                p = self.first_point()
                if p:
                    p[5] = self.time
            elif tag == 0xF1:
                s = body[0]
                if s & 0x80:
                    self.pressure, self.tilt = 0, (0, 0)
                    new_layer = new_stroke = True
                elif s & 0x01:
                    if not pen_down:
                        self.pressure, self.tilt = 0, (0, 0)
                        new_stroke = True
                    pen_down = True
                else:
                    pen_down = False
        return True

    def expected(self, data):
        ok = self.run(data)
        lines = ['result %d' % ok]
        lines += ['log %s %s' % entry for entry in self.logs]
        for layer in self.layers:
            lines.append('layer')
            for stroke in layer:
                lines.append('stroke')
                for x, y, p, tx, ty, t in stroke:
                    lines.append('p %.17g %.17g %d %d %d %d' % (x, y, p, tx, ty, t))
        return '\n'.join(lines) + '\n'


# The cases ------------------------------------------------------------------

def named_cases():
    d = descriptor()
    stroke = status(0x01) + coord(100, 200) + pressure(1, 0x1234) + coord(110, 210)
    return {
        'empty': b'',
        'wrong_first_byte': b'\x02' + d[1:],
        'bad_coordinate_format': descriptor(fmt=3),
        'only_descriptor': d,
        'first_coordinate': d + coord(10, 20),
        'repeats_dropped': d + coord(10, 20) + coord(10, 20) + status(0x00) + status(0x01) +
                           coord(10, 20) + coord(11, 21) + coord(12, 22),
        'layer_then_pen_down_when_up': d + status(0x01) + coord(1, 1) + status(0x00) +
                                       pressure(1, 400) + tilt(3, -3) + status(0x81) +
                                       status(0x01) + coord(2, 2),
        'layer_then_pen_down_when_down': d + status(0x01) + pressure(1, 400) + coord(1, 1) +
                                         tilt(3, -3) + status(0x81) + status(0x01) + coord(2, 2),
        'pressure_after_first_and_second': d + stroke + pressure(1, 800) + coord(120, 220),
        'pressure_type_6': d + status(0x01) + coord(5, 5) + pressure(6, 0xFFFE),
        'pressure_bad_type': d + coord(5, 5) + pressure(7, 100),
        'timestamp_type_17': d + coord(1, 2) + timestamp(17, 0x123456) + coord(3, 4) +
                             timestamp(3, 0x123456) + coord(5, 6),
        'unknown_skipped': d + unknown(0x42, 0x41) + coord(1, 2) + unknown(0x43, 0x09) +
                           coord(3, 4),
        'unknown_length_zero': d + bytes([0x42, 0x00]) + coord(1, 2) + bytes([0x43, 0x40]) +
                               coord(3, 4),
        'second_descriptor': d + coord(1, 2) + d + coord(3, 4),
        'file_packets': d + physical() + date() + coord(1, 2),
        'truncated_coordinate': d + coord(1, 2) + coord(3, 4)[:4],
        'wrong_length_coordinate': d + coord(1, 2) + bytes([0x61, 0x07, 0, 0, 0, 0, 0]),
        'status_layers': d + status(0x01) + coord(1, 1) + coord(2, 2) + status(0x00) +
                         coord(3, 3) + status(0x01) + coord(4, 4) + status(0x80) +
                         coord(5, 5) + coord(6, 6),
        'extremes': d + coord(-32768, 32767) + coord(32767, -32768) + tilt(-128, 127),
    }


def random_case(rng, length):
    out = bytearray(descriptor())
    x, y = 0, 0
    for _ in range(length):
        r = rng.random()
        if r < 0.45:
            if rng.random() < 0.85:
                x += rng.randint(-40, 40)
                y += rng.randint(-40, 40)
                x, y = max(-32768, min(32767, x)), max(-32768, min(32767, y))
            out += coord(x, y)
        elif r < 0.6:
            out += pressure(rng.choice([1, 5, 6, 6, 1]), rng.randint(0, 0xFFFF))
        elif r < 0.68:
            out += tilt(rng.randint(-128, 127), rng.randint(-128, 127))
        elif r < 0.76:
            out += timestamp(rng.choice([17, 17, 2]), rng.randint(0, 0xFFFFFF))
        elif r < 0.92:
            out += status(rng.choice([0x00, 0x01, 0x01, 0x80, 0x81, 0x7E]))
        elif r < 0.96:
            out += unknown(rng.choice([0x02, 0x42, 0x99, 0xFF]),
                           rng.choice([0x02, 0x03, 0x06, 0x41, 0x09, 0x42]))
        else:
            out += rng.choice([physical(), date()])
    if rng.random() < 0.3:
        del out[len(out) - rng.randint(1, 4):]
    return bytes(out)


def all_cases():
    cases = named_cases()
    rng = random.Random(20240611)
    for i in range(40):
        cases['random_%02d' % i] = random_case(rng, rng.randint(1, 400))
    return cases


def main(argv):
    seeds_only = argv[1] == '--seeds'
    outdir = argv[2] if seeds_only else argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, data in sorted(all_cases().items()):
        with open(os.path.join(outdir, name + '.wpi'), 'wb') as f:
            f.write(data)
        if not seeds_only:
            with open(os.path.join(outdir, name + '.expected'), 'w') as f:
                f.write(Model().expected(data))


if __name__ == '__main__':
    main(sys.argv)
