#!/usr/bin/python3
"""pil_timer.py decode|encode FILE FORMAT REPEATS: CPU seconds of this
process (every thread) per decode of FILE or per encode of its picture into
FORMAT, measured inside one process so that starting Python is not counted,
then the size of the last file encoded (0 when decoding).
A decoded GIF is left by PIL as palette indices, one byte a pixel; it is
turned into RGBA words inside the timed decode, as ours gives 32-bit words."""
import io
import sys
import time

from PIL import Image, TiffImagePlugin

# TIFF in libtiff's default strips of about 8 KB, as ours writes them (PIL
# otherwise makes strips of 64 KB, fewer restarts of the LZW coder).
TiffImagePlugin.STRIP_SIZE = 8192

mode, path, fmt, repeats = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
picture = Image.open(path)
picture.load()
if fmt == "JPEG" and picture.mode == "RGBA":
    # JPEG has no alpha: PIL writes only RGB pictures as JPEG (ours drops the
    # alpha of its opaque words on the way).
    picture = picture.convert("RGB")
options = {"quality": 90} if fmt == "JPEG" else {}
options.update({"compression": "tiff_lzw"} if fmt == "TIFF" else {})
size = 0
start = time.process_time()
for _ in range(repeats):
    if mode == "decode":
        image = Image.open(path)
        image.load()
        if fmt == "GIF":
            image = image.convert("RGBA")
    else:
        out = io.BytesIO()
        picture.save(out, fmt, **options)
        size = out.tell()
print((time.process_time() - start) / repeats, size)
