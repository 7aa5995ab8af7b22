"""Prints the text that a part of the X screen shows, as tesseract reads it:
the part is grabbed, enlarged four times and read as a block of lines.

    box_text.py DISPLAY X Y WIDTH HEIGHT
"""
import subprocess
import sys
import tempfile

from PIL import Image, ImageGrab

display = sys.argv[1]
x, y, width, height = (int(value) for value in sys.argv[2:6])
part = ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay=display).convert("L")
part = part.resize((width * 4, height * 4), Image.LANCZOS)
with tempfile.NamedTemporaryFile(suffix=".png") as picture:
    part.save(picture.name)
    read = subprocess.run(["tesseract", picture.name, "stdout", "--psm", "6"], capture_output=True, text=True)
sys.stdout.write(read.stdout)
sys.exit(read.returncode)
