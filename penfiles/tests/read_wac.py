#!/usr/bin/python3
"""Prints what xml.etree reads from a WAC file: its channels and samples.

  channel NAME TYPE MIN MAX UNITS     for each channel of each trace format
  trace                               for each trace of each trace group
  p X Y Z PRESSURE TILTX TILTY TIME   each sample, numbers read as C's atoi
"""
import re
import sys
import xml.etree.ElementTree as ET


def atoi(token):
    m = re.match(r'\s*([+-]?\d+)', token)
    return int(m.group(1)) if m else 0


FIELDS = ('name', 'type', 'min', 'max', 'units')
TYPES = ('INTEGER', 'DECIMAL', 'BOOLEAN')

root = ET.parse(sys.argv[1]).getroot()
# Trace formats need an id, channels all five attributes; an unknown type
# name leaves the first type.
for fmt in root.findall('./definitions/traceFormat'):
    if fmt.get('id') is None:
        continue
    for ch in fmt.findall('./channel'):
        if any(ch.get(f) is None for f in FIELDS):
            continue
        kind = ch.get('type') if ch.get('type') in TYPES else TYPES[0]
        print('channel', ch.get('name'), kind, atoi(ch.get('min')), atoi(ch.get('max')),
              ch.get('units'))
# Groups count when their id starts with "layer"; traces need text and a
# context reference.
for group in root.findall('./tracegroup'):
    if not (group.get('id') or '').startswith('layer'):
        continue
    for trace in group.findall('./trace'):
        if trace.get('contextRef') is None or not trace.text:
            continue
        print('trace')
        # Runs of commas make no sample; a blank one is a point of zeros.
        for sample in trace.text.split(','):
            if sample:
                tokens = [t for t in sample.split(' ') if t][:7]
                print('p', *([atoi(t) for t in tokens] + [0] * (7 - len(tokens))))
