"""Checks a printed PDF page against the canvas picture it was printed from.

Usage: print_page_check.py PAGE.pdf CANVAS.png LEFT TOP RIGHT BOTTOM

The margins are in thousandths of an inch. The page is rendered at 100 dots
an inch with pdftoppm; the picture is expected where the printer places it:
on a 300 dots-an-inch sheet with a sixth of an inch unprintable on every
side, inside the margins, fitted to the printable width (or height, when it
would be too tall) and centred along the other axis. Prints "ok", or what
differs, and exits non-zero on a difference.
"""
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageStat

DPI = 300
EDGE = DPI // 6
RENDER = 100


def placement(sheet_width, sheet_height, width, height, margins):
    """The picture's rectangle on the sheet, in printer dots."""
    left, top, right, bottom = (max(0, DPI * m // 1000 - EDGE) for m in margins)
    a = sheet_width - 2 * EDGE - left - right
    b = sheet_height - 2 * EDGE - top - bottom
    g = height * a // width
    if g > b:
        h = width * b // height
        x0, y0, x1, y1 = (a - h) // 2, 0, (a - h) // 2 + h, b
    else:
        x0, y0, x1, y1 = 0, (b - g) // 2, a, (b - g) // 2 + g
    return (x0 + left + EDGE, y0 + top + EDGE, x1 + left + EDGE, y1 + top + EDGE)


def main():
    pdf, canvas_path = sys.argv[1], sys.argv[2]
    margins = [int(value) for value in sys.argv[3:7]]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["pdftoppm", "-r", str(RENDER), "-gray", "-png", "-f", "1", "-l", "1", "-singlefile",
                        pdf, folder + "/page"], check=True)
        page = Image.open(folder + "/page.png").convert("L")
    # The A4 sheet at 300 dots an inch, as the printer draws it.
    sheet_width, sheet_height = 2480, 3508
    canvas = Image.open(canvas_path).convert("RGBA")
    white = Image.new("RGBA", canvas.size, (255, 255, 255, 255))
    canvas = Image.alpha_composite(white, canvas).convert("L")
    box = placement(sheet_width, sheet_height, canvas.width, canvas.height, margins)
    scale = DPI // RENDER
    x0, y0, x1, y1 = (round(v / scale) for v in box)
    problems = []
    if abs(page.width - round(sheet_width / scale)) > 1 or abs(page.height - round(sheet_height / scale)) > 1:
        problems.append("the page is %dx%d, not A4" % page.size)
    expected = canvas.resize((x1 - x0, y1 - y0), Image.BOX)
    printed = page.crop((x0, y0, x1, y1))
    difference = ImageStat.Stat(ImageChops.difference(expected, printed)).mean[0]
    if difference > 8:
        problems.append("the picture differs by %.1f on average" % difference)
    # Known points: every clearly dark point of the picture is dark on the
    # page, and the page is white just outside the picture's rectangle.
    dark = [(x, y) for y in range(expected.height) for x in range(expected.width) if expected.getpixel((x, y)) < 90]
    if len(dark) < 20:
        problems.append("the canvas shows hardly any paint (%d points)" % len(dark))
    missed = [p for p in dark if printed.getpixel(p) > 160]
    if len(missed) > len(dark) // 10:
        problems.append("%d of %d dark points are light on the page" % (len(missed), len(dark)))
    outside = [(x0 - 3, (y0 + y1) // 2), (x1 + 2, (y0 + y1) // 2), ((x0 + x1) // 2, y0 - 3), ((x0 + x1) // 2, y1 + 2)]
    for point in outside:
        if 0 <= point[0] < page.width and 0 <= point[1] < page.height and page.getpixel(point) < 240:
            problems.append("the page is not white at %s, outside the picture" % (point,))
    print("ok" if not problems else "; ".join(problems) + " (picture at %s on the page)" % ((x0, y0, x1, y1),))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
