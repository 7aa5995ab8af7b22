"""Reads an X display with PIL and compares an area of it with a PNG.

grab DISPLAY X Y W H OUT.png        saves the area as a PNG
compare DISPLAY X Y EXPECTED.png OUT [BACKGROUND.png]
    writes the number of pixels whose colour differs from the expected
    image; with a background, black expected pixels must show the
    background instead (they were cut from the window's shape).
"""
import sys

from PIL import Image, ImageGrab


def grab(display, x, y, w, h):
    return ImageGrab.grab(xdisplay=display).convert('RGB').crop((x, y, x + w, y + h))


def main(args):
    if args[0] == 'grab':
        display, x, y, w, h, out = args[1:7]
        grab(display, int(x), int(y), int(w), int(h)).save(out, format='PNG')
        return
    display, x, y, expected_path, out = args[1:6]
    expected = Image.open(expected_path).convert('RGB')
    background = Image.open(args[6]).convert('RGB') if len(args) > 6 else None
    w, h = expected.size
    shot = grab(display, int(x), int(y), w, h)
    differing = 0
    for j in range(h):
        for i in range(w):
            want = expected.getpixel((i, j))
            if background is not None and want == (0, 0, 0):
                want = background.getpixel((i, j))
            if shot.getpixel((i, j)) != want:
                differing += 1
    with open(out, 'w') as f:
        f.write(str(differing))


main(sys.argv[1:])
