#!/usr/bin/python3
"""Writes the two built-in texts of the Marlo colour library into the folder
given as the only argument (default: the folder of this script):

  MarloColors.xml              the marker colours: number, name, RGB and up
                               to five complementary colour numbers each
  MarloColorGroups_Plenum.xml  the colour sets of the "Illustration" and
                               "Design" categories, each a list of numbers

Everything is drawn from the tables below, the same every time: 357 colours
in 20 families around the hue circle and two neutral rows, 26 sets (13 of
each category) holding 574 entries. The texts are UTF-8 without byte-order
mark or declaration, lines end in CR LF and elements are indented by two
spaces per level. The script checks the counts before it writes.
"""
import colorsys
import os
import sys

# (prefix, hue in degrees, colour count, saturation, digits per number).
FAMILIES = [
    ("Z", 0, 22, 0.78, 2),
    ("ZP", 338, 20, 0.62, 2),
    ("ZV", 312, 18, 0.55, 2),
    ("V", 280, 20, 0.52, 2),
    ("VB", 250, 18, 0.50, 2),
    ("B", 220, 24, 0.70, 2),
    ("BT", 196, 18, 0.60, 2),
    ("T", 176, 16, 0.55, 2),
    ("TG", 156, 16, 0.48, 2),
    ("G", 128, 24, 0.58, 2),
    ("GL", 96, 18, 0.60, 2),
    ("L", 58, 20, 0.80, 2),
    ("LO", 42, 16, 0.82, 2),
    ("O", 28, 18, 0.80, 2),
    ("OR", 14, 14, 0.74, 2),
    ("S", 34, 14, 0.32, 3),
    ("SK", 22, 12, 0.40, 3),
    ("NTX", 210, 9, 0.06, 3),
    ("N", 0, 20, 0.0, 2),
]
# Digits only: the warm greys.
DIGIT_ROW = 20

ADJECTIVES = [
    "Harbour", "Quiet", "Copper", "Velvet", "Morning", "Amber", "Lantern", "Meadow", "Salt",
    "Cinder", "Orchard", "Willow", "Tidal", "Paper", "Hollow", "Ember", "Glacier", "Fern",
    "Pebble", "Rust", "Sable", "Clover", "Dune", "Marsh", "Ink", "Plum", "Saffron", "Slate",
    "Birch", "Coral", "Thistle", "Juniper", "Linen", "Moss", "Quarry", "Rosehip", "Shale",
    "Tansy", "Umber", "Vesper", "Wheat", "Yarrow", "Zinc", "Ash", "Bramble", "Cobalt",
]
NOUNS = [
    "Fog", "Glow", "Field", "Shadow", "Bloom", "Stone", "Wave", "Leaf", "Dust", "Flame",
    "Mist", "Tide", "Smoke", "Frost", "Petal", "Reed", "Cloud", "Clay", "Shore", "Dawn",
    "Dusk", "Haze", "Spark", "Grove", "Ridge", "Hollow", "Light", "Vale", "Ember", "Brook",
]
# A few names with letters beyond ASCII.
SPECIAL_NAMES = {
    7: "Crème Pâle",
    61: "Fjörd Blue",
    142: "Señorita Rose",
    205: "Café Noisette",
    288: "Brûlé Sugar",
    333: "Schnee Weiß",
}
MISSING_COMPLEMENTARY = "ZP99"  # one complementary number that names no colour

ILLUSTRATION_SIZES = [36, 34, 32, 30, 28, 26, 24, 24, 22, 20, 18, 16, 11]
DESIGN_SIZES = [24, 24, 24, 22, 22, 20, 20, 18, 18, 16, 16, 14, 15]


def hexless_rgb(hue, saturation, lightness):
    r, g, b = colorsys.hls_to_rgb((hue % 360) / 360.0, lightness, saturation)
    return tuple(int(round(c * 255)) for c in (r, g, b))


def make_colours():
    colours = []
    for prefix, hue, count, saturation, digits in FAMILIES:
        for i in range(count):
            t = i / max(1, count - 1)
            lightness = 0.90 - 0.72 * t
            hue_shift = ((i * 7) % 11 - 5) * 1.5
            sat = min(1.0, saturation * (0.7 + 0.6 * ((i * 5) % 7) / 6.0)) if saturation > 0 else 0.0
            number = prefix + str(i * 3 + 1 if digits == 3 else i * 4 + 1).zfill(digits)
            colours.append({"number": number, "hue": hue + hue_shift if saturation > 0 else None,
                            "rgb": hexless_rgb(hue + hue_shift, sat, lightness)})
    for i in range(DIGIT_ROW):
        value = 240 - i * 11
        colours.append({"number": str(100 + i * 10), "hue": None,
                        "rgb": (value, max(0, value - 6), max(0, value - 12))})
    names = set()
    for index, colour in enumerate(colours):
        if index in SPECIAL_NAMES:
            name = SPECIAL_NAMES[index]
        else:
            name = ADJECTIVES[(index * 7) % len(ADJECTIVES)] + " " + NOUNS[(index * 11) % len(NOUNS)]
            suffix = 2
            base = name
            while name in names:
                name = base + " " + str(suffix)
                suffix += 1
        names.add(name)
        colour["name"] = name
    return colours


def hue_distance(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def add_complementary(colours, target_total):
    chromatic = [c for c in colours if c["hue"] is not None]
    # Counts of 1..5 in a repeating pattern, trimmed to the total.
    pattern = [2, 3, 1, 2, 2]
    counts = [pattern[i % len(pattern)] for i in range(len(chromatic))]
    total = sum(counts)
    i = 0
    while total < target_total:
        if counts[i % len(counts)] < 5:
            counts[i % len(counts)] += 1
            total += 1
        i += 1
    i = 0
    while total > target_total:
        if counts[i % len(counts)] > 1:
            counts[i % len(counts)] -= 1
            total -= 1
        i += 1
    for colour, count in zip(chromatic, counts):
        opposite = (colour["hue"] + 180) % 360
        ranked = sorted((c for c in chromatic if c is not colour),
                        key=lambda c: (hue_distance(c["hue"], opposite), c["number"]))
        colour["complementary"] = [c["number"] for c in ranked[:count]]
    for colour in colours:
        colour.setdefault("complementary", [])
    # The one number that the list does not carry.
    chromatic[3]["complementary"][-1] = MISSING_COMPLEMENTARY


def make_groups(colours):
    ordered = sorted(colours, key=lambda c: (c["hue"] is None, c["hue"] if c["hue"] is not None else 0,
                                             c["number"]))
    groups = []

    def take(category, sizes, start, step):
        position = start
        for size in sizes:
            members = [ordered[(position + k) % len(ordered)]["number"] for k in range(size)]
            position += size + step
            lead = next(c for c in colours if c["number"] == members[0])
            groups.append({"name": category.upper() + "_" + members[0], "category": category,
                           "rgb": lead["rgb"], "colors": members})

    take("Illustration", ILLUSTRATION_SIZES, 0, 3)
    take("Design", DESIGN_SIZES, 5, 7)
    return groups


def attribute(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def write_lines(path, lines):
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("utf-8"))


def check(colours, groups):
    numbers = [c["number"] for c in colours]
    assert len(colours) == 357, len(colours)
    assert len(set(numbers)) == len(numbers)
    for number in numbers:
        assert 2 <= len(number) <= 6, number
        letters = len(number) - len(number.lstrip("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        assert letters <= 3 and number[letters:].isdigit(), number
    assert all(len(c["name"]) <= 29 for c in colours)
    assert sum(len(c["complementary"]) for c in colours) == 694
    assert all(len(c["complementary"]) <= 5 for c in colours)
    dangling = [n for c in colours for n in c["complementary"] if n not in set(numbers)]
    assert dangling == [MISSING_COMPLEMENTARY], dangling
    assert len(groups) == 26
    assert [g["category"] for g in groups] == ["Illustration"] * 13 + ["Design"] * 13
    assert sum(len(g["colors"]) for g in groups) == 574
    for g in groups:
        assert 11 <= len(g["colors"]) <= 36
        assert len(set(g["colors"])) == len(g["colors"])
        assert all(n in set(numbers) for n in g["colors"])
    assert all(len(g["colors"]) <= 24 for g in groups if g["category"] == "Design")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    colours = make_colours()
    add_complementary(colours, 694)
    groups = make_groups(colours)
    check(colours, groups)

    lines = ["<Colors>"]
    for c in colours:
        r, g, b = c["rgb"]
        start = '  <Color Number="%s" Name="%s" R="%d" G="%d" B="%d"' % (
            attribute(c["number"]), attribute(c["name"]), r, g, b)
        if not c["complementary"]:
            lines.append(start + "/>")
            continue
        lines.append(start + ">")
        lines.extend("    <Complementary>%s</Complementary>" % n for n in c["complementary"])
        lines.append("  </Color>")
    lines.append("</Colors>")
    write_lines(os.path.join(folder, "MarloColors.xml"), lines)

    lines = ["<ColorGroups>"]
    for g in groups:
        r, gg, b = g["rgb"]
        lines.append('  <ColorGroup Name="%s" R="%d" G="%d" B="%d" Category="%s">' % (
            attribute(g["name"]), r, gg, b, g["category"]))
        lines.extend("    <Color>%s</Color>" % n for n in g["colors"])
        lines.append("  </ColorGroup>")
    lines.append("</ColorGroups>")
    write_lines(os.path.join(folder, "MarloColorGroups_Plenum.xml"), lines)


main()
