#!/usr/bin/python3
"""Draws the marking menus' artwork into the folder given as the first
argument, with menu_artwork.xml, the resource description that lists it.

The image names come from the catalogue's own sources (the rows and the
table of disabled images, given as the further arguments), so every name
the catalogue can hand a menu has a picture, at 32 x 32 and again at double
resolution ("@2x"). An item is a rounded plate (40 x 32) whose colour
follows from its name, with its command's name written on it in a word or
two in a narrow face, no smaller than 7 px (a word too long for that is
broken over two lines), so the eight items of an open menu read at a glance; the "_over"
look is lit with a ring, a disabled look is grey. Besides
them: the item shadow "mmItemShadow.png" and the two centre marks.

The Rondel's pictures come from here too: its four base pictures (full and
nub, right-handed and mirrored, 251 x 200), the seven button pictures of the
default menu definitions (48 x 48, named after their menus), the undo and redo buttons (36 x 36), the
colour indicator's frame, mask and transparency pictures and the
notification button (32 x 32), and the tool indicator's pictures (48 x 48),
whose names come from the sources of the brush selection and the other
tools (the arguments after the catalogue's two).
Needs PIL (python3-pil).
"""
import hashlib
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont, ImageOps
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from drawn_pictures import save_pictures  # noqa: E402

SIZE = 32
# Items are a little wider than high, for the words of their labels. Every
# pixel more pushes the menu's side items further out (past the screen's
# edge beside the Rondel) and brings the upper and lower items nearer those
# on the diagonals.
ITEM_WIDTH = 40

ROW = re.compile(r'\{\s*(\d+),\s*u"([^"]*)",\s*(?:u"([^"]*)"|nullptr),\s*\d+,\s*RowLook::(\w+),\s*'
                 r'(?:u"([^"]*)"|nullptr)\s*\}')
DISABLED_ROW = re.compile(r'\{\s*(\d+),\s*u"([^"]+\.png)"\s*\}')
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NARROW_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
# Below this size a label no longer reads on the screen.
SMALLEST = 7
LITTLE_WORDS = {"a", "an", "and", "as", "by", "in", "into", "of", "on", "the", "to", "with"}


def catalogue_labels(rows_source, startup_source):
    """Every picture name the catalogue can hand a menu, with the label of
    its command."""
    labels, by_id = {}, {}
    with open(rows_source, encoding="utf-8") as rows:
        for command, label, base, look, over in ROW.findall(rows.read()):
            by_id.setdefault(command, label)
            if look == "Plain":
                names = [base + ".png", base + "_over.png"]
            elif look == "OverBoth":
                names = [base + "_over.png"]
            elif look == "Explicit":
                names = [base, over]
            else:
                names = []
            for name in names:
                labels.setdefault(name, label)
    with open(startup_source, encoding="utf-8") as startup:
        text = startup.read()
        for command, name in DISABLED_ROW.findall(text[text.index("disabledImageTable"):]):
            labels.setdefault(name, by_id.get(command, name[:-4]))
    return labels


def short_words(label):
    """At most two words of a label, without its shortcut or ellipsis."""
    label = re.sub(r"\(.*?\)", "", label).replace("...", "")
    words = [w for w in re.split(r"[\s/_]+", label) if w]
    # Little words only when nothing else is left ("Fit to View" reads "Fit View").
    words = [w for w in words if w.lower() not in LITTLE_WORDS] or words
    return words[:2] or [label[:6]]


def fitting_font(pen, word, face, width, scale):
    """The largest size from 9 px down to the smallest that fits the word
    into the width; None when even the smallest is too wide."""
    for size in range(9 * scale, SMALLEST * scale - 1, -1):
        font = ImageFont.truetype(face, size)
        if pen.textlength(word, font=font) <= width:
            return font
    return None


def broken_word(pen, word, face, width, scale):
    """A word too long for one line as two, the first ending in a hyphen,
    with the longest first part that fits at the smallest size and leaves
    four letters or more for the second."""
    font = ImageFont.truetype(face, SMALLEST * scale)
    cut = len(word) - 4
    while cut > 2 and pen.textlength(word[:cut] + "-", font=font) > width:
        cut -= 1
    return [word[:cut] + "-", word[cut:]]


def write_label(pen, label, box, ink, scale, face=FONT):
    """The label's words centred in the box, one a line, each at the
    largest size up to 9 px that fits the box's width; a word that does not
    fit at the smallest size is broken over two lines."""
    left, top, right, bottom = box
    lines, fonts = [], []
    for word in short_words(label):
        font = fitting_font(pen, word, face, right - left, scale)
        parts = [word] if font else broken_word(pen, word, face, right - left, scale)
        for part in parts:
            lines.append(part)
            fonts.append(font or ImageFont.truetype(face, SMALLEST * scale))
    heights = [font.getbbox("Ag")[3] for font in fonts]
    if sum(heights) > bottom - top:
        fonts = [ImageFont.truetype(face, min(font.size, SMALLEST * scale)) for font in fonts]
        heights = [font.getbbox("Ag")[3] for font in fonts]
    y = (top + bottom - sum(heights)) / 2
    for word, font, height in zip(lines, fonts, heights):
        pen.text(((left + right) / 2, y), word, font=font, fill=ink, anchor="ma")
        y += height


def digest(name):
    return hashlib.sha256(name.encode("utf-8")).digest()


def draw_item(name, label, scale):
    width, size = ITEM_WIDTH * scale, SIZE * scale
    picture = Image.new("RGBA", (width, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    stem = name[:-4]
    over = stem.endswith("_over")
    disabled = stem.endswith("_disabled")
    base = stem[: -len("_over")] if over else stem[: -len("_disabled")] if disabled else stem
    bits = digest(base)
    colour = (64 + bits[0] % 160, 64 + bits[1] % 160, 64 + bits[2] % 160, 255)
    if disabled:
        grey = sum(colour[:3]) // 3
        colour = (grey, grey, grey, 160)
    inset = 2 * scale
    plate = [inset, inset, width - 1 - inset, size - 1 - inset]
    pen.rounded_rectangle(plate, radius=10 * scale, fill=colour)
    if over:
        pen.rounded_rectangle(plate, radius=10 * scale, outline=(255, 255, 255, 255), width=2 * scale)
    ink = (255, 255, 255, 200 if disabled else 255)
    # The text may come within a pixel of the plate's sides: its lines keep
    # clear of the rounded corners.
    write_label(pen, label, (scale, inset, width - scale, size - inset), ink, scale, NARROW_FONT)
    return picture


def draw_shadow(scale):
    width, size = ITEM_WIDTH * scale, SIZE * scale
    picture = Image.new("RGBA", (width, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    for ring in range(4):
        inset = (2 + ring) * scale
        pen.rounded_rectangle([inset, inset, width - 1 - inset, size - 1 - inset], radius=(10 - ring) * scale,
                              fill=(0, 0, 0, 30 + 20 * ring))
    return picture


def draw_centre(pressed, scale):
    size = 12 * scale
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    fill = (0, 120, 215, 255) if pressed else (240, 240, 240, 255)
    pen.ellipse([scale, scale, size - 1 - scale, size - 1 - scale], fill=fill, outline=(0, 0, 0, 255), width=2 * scale)
    return picture


RONDEL_SIZE = (251, 200)
RONDEL_FILL = (52, 60, 78, 235)
RONDEL_RIM = (120, 132, 156, 255)
MODE_INDICATOR = re.compile(r'u"(modeIndicator_\w+\.png)"')


def up(point, scale, height):
    """A widget point (y up, normal resolution) in PIL's rows (y down)."""
    x, y = point
    return x * scale, height - 1 - y * scale


def disc(pen, centre, radius, scale, height, **style):
    x, y = up(centre, scale, height)
    r = radius * scale
    pen.ellipse([x - r, y - r, x + r, y + r], **style)


def draw_arrow(pen, centre, scale, height, clockwise, ink):
    """A bent arrow about the centre: undo turns left, redo right."""
    x, y = up(centre, scale, height)
    r = 8 * scale
    start, end = (200, 340) if clockwise else (200, 340)
    pen.arc([x - r, y - r, x + r, y + r], start, end, fill=ink, width=3 * scale)
    tip_x = x + r * (0.94 if clockwise else -0.94)
    side = 1 if clockwise else -1
    pen.polygon([(tip_x - 5 * scale * side, y - 3 * scale), (tip_x + 4 * scale * side, y - 3 * scale),
                 (tip_x, y + 5 * scale)], fill=ink)


def draw_rondel(scale):
    """The full widget, right-handed: a quarter disc about the lower-left
    corner holding every button's place."""
    width, height = RONDEL_SIZE[0] * scale, RONDEL_SIZE[1] * scale
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    r = 212 * scale
    bottom = height - 1
    pen.pieslice([-r, bottom - r, r, bottom + r], 270, 360, fill=RONDEL_FILL, outline=RONDEL_RIM, width=2 * scale)
    inner = 112 * scale
    pen.pieslice([-inner, bottom - inner, inner, bottom + inner], 270, 360, fill=(42, 48, 62, 240))
    for centre, radius in (((17, 60), 15), ((16, 87), 15), ((16, 16), 15), ((94, 16), 15), ((128, 16), 13),
                           ((6, 141), 20)):
        disc(pen, centre, radius + 2, scale, height, outline=RONDEL_RIM, width=scale)
    return picture


def draw_nub(scale):
    """The collapsed widget: the corner button and the undo and redo
    buttons, which the picture itself carries."""
    width, height = RONDEL_SIZE[0] * scale, RONDEL_SIZE[1] * scale
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    disc(pen, (6, 141), 22, scale, height, fill=RONDEL_FILL, outline=RONDEL_RIM, width=2 * scale)
    left, right = up((74, 34), scale, height), up((150, 0), scale, height)
    pen.rounded_rectangle([left[0], left[1], right[0], right[1]], radius=12 * scale, fill=RONDEL_FILL,
                          outline=RONDEL_RIM, width=2 * scale)
    for centre, clockwise in (((94, 16), False), ((128, 16), True)):
        draw_arrow(pen, centre, scale, height, clockwise, (235, 235, 235, 255))
    return picture


def mirrored(draw):
    return lambda scale: ImageOps.mirror(draw(scale))


def draw_button(base, look, size, scale):
    """A button of the Rondel: a disc coloured by its name, lit when rolled
    over, darker when pressed, grey when disabled."""
    side = size * scale
    picture = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    bits = digest(base)
    colour = [70 + bits[0] % 150, 70 + bits[1] % 150, 70 + bits[2] % 150]
    if look == "over":
        colour = [min(255, c + 50) for c in colour]
    elif look == "pressed":
        colour = [c // 2 for c in colour]
    alpha = 255
    if look == "disabled":
        grey = sum(colour) // 3
        colour, alpha = [grey] * 3, 150
    inset = 2 * scale
    pen.ellipse([inset, inset, side - 1 - inset, side - 1 - inset], fill=tuple(colour) + (alpha,),
                outline=(255, 255, 255, 255 if look == "over" else 120), width=2 * scale)
    ink = (255, 255, 255, 160 if look == "disabled" else 255)
    left, right = inset * 2, side - inset * 2
    # The corner buttons sit on the picture's edge, their centre 6 pixels in
    # from it (Rondel layout), so only the part beside that centre is seen:
    # the label goes there.
    if base == "NubMM":
        left = (24 - 6 + 2) * scale
    elif base == "NubMMRight":
        right = (24 + 5 - 2) * scale
    write_label(pen, button_label(base), (left, inset, right, side - inset), ink, scale)
    return picture


def button_label(base):
    """A Rondel button's menu, from its picture's name: "ColoursMM" reads
    "Colours", "Generic3MM" reads "Menu 3", "NubMMRight" reads "More"."""
    stem = base[:base.index("MM")]
    generic = re.fullmatch(r"Generic(\d+)", stem)
    if generic:
        return "Menu " + generic.group(1)
    return "More" if stem == "Nub" else stem


def draw_undo_button(redo, look, scale):
    side = 36 * scale
    picture = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    fill = {"normal": (90, 104, 130, 255), "dim": (90, 90, 90, 130), "over": (130, 150, 190, 255),
            "press": (40, 52, 80, 255)}[look]
    inset = 3 * scale
    pen.ellipse([inset, inset, side - 1 - inset, side - 1 - inset], fill=fill, outline=RONDEL_RIM, width=scale)
    ink = (250, 250, 250, 140 if look == "dim" else 255)
    draw_arrow(pen, (18, 17), scale, side, redo, ink)
    return picture


def draw_colour_piece(kind, scale):
    side = 32 * scale
    picture = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    outer, inner = [2 * scale, 2 * scale, side - 1 - 2 * scale, side - 1 - 2 * scale], \
        [6 * scale, 6 * scale, side - 1 - 6 * scale, side - 1 - 6 * scale]
    if kind in ("frame", "frame_over"):
        pen.ellipse(outer, fill=(255, 255, 255, 255) if kind == "frame_over" else (200, 204, 212, 255))
        pen.ellipse(inner, fill=(0, 0, 0, 0))
    elif kind == "mask":
        pen.ellipse(inner, fill=(255, 255, 255, 255))
    else:
        ring = (255, 255, 255, 255) if kind == "transparency_over" else (200, 204, 212, 255)
        pen.ellipse(outer, fill=ring)
        check = Image.new("RGBA", (side, side), (255, 255, 255, 255))
        squares = ImageDraw.Draw(check)
        step = 4 * scale
        for y in range(0, side, step):
            for x in range(0, side, step):
                if (x // step + y // step) % 2:
                    squares.rectangle([x, y, x + step - 1, y + step - 1], fill=(190, 190, 190, 255))
        mask = Image.new("L", (side, side), 0)
        ImageDraw.Draw(mask).ellipse(inner, fill=255)
        picture.paste(check, (0, 0), mask)
    return picture


def draw_bell(over, scale):
    side = 32 * scale
    picture = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    if over:
        pen.ellipse([scale, scale, side - 1 - scale, side - 1 - scale], fill=(255, 255, 255, 90))
    pen.pieslice([8 * scale, 7 * scale, 24 * scale, 27 * scale], 180, 360, fill=(250, 196, 60, 255))
    pen.rectangle([8 * scale, 17 * scale, 24 * scale, 22 * scale], fill=(250, 196, 60, 255))
    pen.ellipse([14 * scale, 22 * scale, 18 * scale, 26 * scale], fill=(250, 196, 60, 255))
    return picture


def draw_mode_indicator(name, scale):
    side = 48 * scale
    picture = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    pen = ImageDraw.Draw(picture)
    bits = digest(name)
    ink = (220 + bits[0] % 36, 220 + bits[1] % 36, 220 + bits[2] % 36, 255)
    # A slanted tool shape with a tip, different for each name.
    length = 14 + bits[3] % 8
    pen.line([(24 - length) * scale, (24 + length) * scale, (24 + length) * scale, (24 - length) * scale],
             fill=ink, width=(4 + bits[4] % 5) * scale)
    pen.ellipse([(22 - length) * scale, (22 + length) * scale, (28 - length) * scale, (28 + length) * scale],
                fill=(255, 255, 255, 255))
    return picture


def draw_tool_highlight(scale):
    side = 48 * scale
    picture = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    ImageDraw.Draw(picture).ellipse([2 * scale, 2 * scale, side - 1 - 2 * scale, side - 1 - 2 * scale],
                                    fill=(255, 255, 255, 80), outline=(255, 255, 255, 255), width=2 * scale)
    return picture


def rondel_pictures(indicator_sources):
    pictures = {
        "SketchRondel.png": draw_rondel,
        "SketchRondel_L.png": mirrored(draw_rondel),
        "Nub.png": draw_nub,
        "Nub_L.png": mirrored(draw_nub),
        "currentTool_over.png": draw_tool_highlight,
        "Notification.png": lambda scale: draw_bell(False, scale),
        "Notification_over.png": lambda scale: draw_bell(True, scale),
        "CurrentColour.png": lambda scale: draw_colour_piece("frame", scale),
        "CurrentColour_over.png": lambda scale: draw_colour_piece("frame_over", scale),
        "CurrentColourMask.png": lambda scale: draw_colour_piece("mask", scale),
        "CurrentColourTransparency.png": lambda scale: draw_colour_piece("transparency", scale),
        "CurrentColourTransparency_over.png": lambda scale: draw_colour_piece("transparency_over", scale),
    }
    # The Rondel page also offers five generic button pictures.
    generic = tuple("Generic%dMM" % n for n in range(1, 6))
    for base in ("ToolsMM", "BrushesMM", "ColoursMM", "EditMM", "FileMM", "NubMM", "NubMMRight") + generic:
        for look, suffix in (("normal", ""), ("over", "_over"), ("pressed", "_pressed")):
            pictures[base + suffix + ".png"] = lambda scale, b=base, k=look: draw_button(b, k, 48, scale)
    for redo, stem in ((False, "undo_button"), (True, "redo_button")):
        for look, suffix in (("normal", ""), ("dim", "_dim"), ("over", "_over"), ("press", "_press")):
            pictures[stem + suffix + ".png"] = lambda scale, r=redo, k=look: draw_undo_button(r, k, scale)
    # The tools' mode indicators, by the names their sources give.
    for path in indicator_sources:
        with open(path, encoding="utf-8") as source:
            for name in sorted(set(MODE_INDICATOR.findall(source.read()))):
                pictures[name] = lambda scale, n=name: draw_mode_indicator(n, scale)
    return pictures


def main():
    folder, rows_source, startup_source = sys.argv[1:4]
    indicator_sources = sys.argv[4:]
    os.makedirs(folder, exist_ok=True)
    pictures = {}
    for name, label in sorted(catalogue_labels(rows_source, startup_source).items()):
        pictures[name] = lambda scale, name=name, label=label: draw_item(name, label, scale)
    pictures["mmItemShadow.png"] = draw_shadow
    pictures["mmCentre.png"] = lambda scale: draw_centre(False, scale)
    pictures["mmCentre_pressed.png"] = lambda scale: draw_centre(True, scale)
    pictures.update(rondel_pictures(indicator_sources))
    save_pictures(folder, "menu_artwork.xml",
                  [(name[:-4] + suffix + ".png", lambda d=draw, s=scale: d(s))
                   for name, draw in sorted(pictures.items()) for scale, suffix in ((1, ""), (2, "@2x"))])


main()
