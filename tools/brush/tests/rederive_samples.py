#!/usr/bin/python3
"""Re-derive the pen samples of the brush strokes in a recording.

For every StrokeDown event the stroke's first position is its x and y; each
following StrokeDelta adds dx / 256 and dy / 256, each StrokePoint sets the
position to x / 256, y / 256, until the StrokeUp. Prints one line per
sample: "x y pressure" with the pressure as a fraction of 65535, and
"down x y" / "up" around each stroke.
"""
import sys
import xml.etree.ElementTree as ET


def properties(event):
    """The numbers of an event's own dictionary: <key> elements, each
    followed by its value element."""
    values = {}
    top = event.find("properties/dict")
    if top is None:
        return values
    children = list(top)
    for key, value in zip(children[0::2], children[1::2]):
        if value.tag in ("integer", "real"):
            values[key.text] = float(value.text)
    return values


def events(root):
    for event in root.iter("event"):
        yield event.findtext("type"), properties(event)


def main(path):
    root = ET.parse(path).getroot()
    x = y = 0.0
    for name, p in events(root):
        if name == "StrokeDown":
            x, y = p["x"], p["y"]
            print("down %.4f %.4f" % (x, y))
        elif name == "StrokeDelta":
            x += p["dx"] / 256.0
            y += p["dy"] / 256.0
            print("%.4f %.4f %.6f" % (x, y, p["pressure"] / 65535.0))
        elif name == "StrokePoint":
            x, y = p["x"] / 256.0, p["y"] / 256.0
            print("%.4f %.4f %.6f" % (x, y, p["pressure"] / 65535.0))
        elif name == "StrokeUp":
            print("up")


if __name__ == "__main__":
    main(sys.argv[1])
