#!/usr/bin/python3
"""Compares painted coverage with the pen path drawn by PIL.

  pen_path_coverage.py WAC MASK RADIUS DEPTH

WAC is the pen file that was imported; MASK the painted alpha as a binary
PGM, top row first. A pixel counts as painted from half coverage on. The traces are read with
xml.etree, mapped onto the canvas as the importer maps them (the larger span
fitted to the canvas's smaller side, centred, y turned upward) and drawn as
polylines of width 2 * RADIUS with round joints and caps. Prints

  shape N missed N stray N iou F

shape: PIL's pixels; missed: pixels more than DEPTH px inside PIL's shape
that are not painted; stray: painted pixels more than DEPTH px outside it;
iou: intersection over union of PIL's shape and the painted one.
"""
import re
import sys
import xml.etree.ElementTree as ET

import numpy
from PIL import Image, ImageDraw
from scipy import ndimage


def atoi(token):
    m = re.match(r'\s*([+-]?\d+)', token)
    return int(m.group(1)) if m else 0


def read_traces(path):
    traces = []
    for trace in ET.parse(path).getroot().iter('trace'):
        points = []
        for sample in (trace.text or '').split(','):
            tokens = sample.split()
            if len(tokens) >= 2:
                points.append((atoi(tokens[0]), atoi(tokens[1])))
        traces.append(points)
    return traces


def read_pgm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b'P5'
    width, height = int(fields[1]), int(fields[2])
    pixels = numpy.frombuffer(fields[4][:width * height], dtype=numpy.uint8)
    return pixels.reshape(height, width)


def draw_pen_path(traces, width, height, radius):
    xs = [x for t in traces for x, _ in t]
    ys = [y for t in traces for _, y in t]
    span_x, span_y = max(xs) - min(xs), max(ys) - min(ys)
    scale = min(width, height) / max(span_x, span_y)
    centre_x, centre_y = min(xs) + span_x / 2, min(ys) + span_y / 2

    image = Image.new('L', (width, height), 0)
    draw = ImageDraw.Draw(image)
    for trace in traces:
        # Canvas coordinates count rows upward from the bottom edge and put
        # a pixel's centre half a pixel in; PIL counts rows downward and
        # puts centres on whole numbers.
        canvas = [(width / 2 + (x - centre_x) * scale, height / 2 - (y - centre_y) * scale) for x, y in trace]
        path = [(x - 0.5, height - y - 0.5) for x, y in canvas]
        if len(path) > 1:
            draw.line(path, fill=255, width=round(2 * radius), joint='curve')
        for x, y in (path[0], path[-1]):
            draw.ellipse((x - radius, y - radius, x + radius, y + radius), fill=255)
    return numpy.asarray(image) != 0


def main():
    wac, mask_path, radius, depth = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    alpha = read_pgm(mask_path)
    painted = alpha >= 128
    height, width = alpha.shape
    shape = draw_pen_path(read_traces(wac), width, height, radius)
    deep = ndimage.distance_transform_edt(shape) > depth
    beyond = ndimage.distance_transform_edt(~shape) > depth
    missed = int(numpy.count_nonzero(deep & ~painted))
    stray = int(numpy.count_nonzero(beyond & painted))
    union = numpy.count_nonzero(shape | painted)
    iou = numpy.count_nonzero(shape & painted) / union if union else 1.0
    print('shape %d missed %d stray %d iou %.4f' % (numpy.count_nonzero(shape), missed, stray, iou))


main()
