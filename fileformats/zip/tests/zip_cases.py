#!/usr/bin/python3
"""Writes the archives the zip tests read, with the standard library only.

Usage: zip_cases.py OUTPUT_FOLDER

- hostile_*.zip: one item each whose name or kind must be refused.
- stop_order.zip: a good item, a refused item, another good item.
- python.zip and python/: an archive written by zipfile and the files in it.
- bomb.zip: 64 MiB of zeros in one item of about 64 KiB, honestly declared.
- liar.zip: 4 MiB of zeros that claim 256 MiB of compressed bytes.
- lzma.zip: one LZMA-compressed item, a kind the extractor refuses.
"""
import os
import sys
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def write(path, items):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for info, data in items:
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


hostile_names = {
    "parent": "../x",
    "absolute": "/abs/x",
    "inner_parent": "a/../../x",
    "drive": "C:\\x",
    "backslash_parent": "..\\x",
    "drive_slash": "D:/x",
}
for label, name in hostile_names.items():
    write(os.path.join(out, "hostile_%s.zip" % label), [(zipfile.ZipInfo(name), b"escaped\n")])

link = zipfile.ZipInfo("link")
link.create_system = 3
link.external_attr = (0o120777 << 16)
write(os.path.join(out, "hostile_symlink.zip"), [(link, b"../outside-target")])

# An item that inflates far beyond the size its headers declare.
bomb_path = os.path.join(out, "hostile_oversized.zip")
write(bomb_path, [(zipfile.ZipInfo("big.bin"), b"\0" * 1000000)])
with open(bomb_path, "rb") as f:
    data = bytearray(f.read())
declared = (16).to_bytes(4, "little")
local = data.find(b"PK\x03\x04")
data[local + 22:local + 26] = declared
central = data.find(b"PK\x01\x02")
data[central + 24:central + 28] = declared
with open(bomb_path, "wb") as f:
    f.write(data)

write(os.path.join(out, "stop_order.zip"),
      [(zipfile.ZipInfo("first.txt"), b"first\n"),
       (zipfile.ZipInfo("../escape.txt"), b"escaped\n"),
       (zipfile.ZipInfo("third.txt"), b"third\n")])

write(os.path.join(out, "empty.zip"), [])

files = {
    "recording.xml": b"<recording/>\n",
    "images/stroke 1.png": bytes(range(256)) * 40,
    "deep/" + "/".join(["folder%02d" % i for i in range(30)]) + "/long.bin": b"long path\n" * 3,
    "empty.txt": b"",
}
python_folder = os.path.join(out, "python")
items = []
for name, content in files.items():
    target = os.path.join(python_folder, name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(content)
    items.append((zipfile.ZipInfo(name), content))
write(os.path.join(out, "python.zip"), items)

# Items whose folder or file the test has already made a link to elsewhere.
write(os.path.join(out, "through_link.zip"),
      [(zipfile.ZipInfo("victim.txt"), b"from archive\n"),
       (zipfile.ZipInfo("sub/x"), b"through a link\n")])

# A small archive that expands about a thousand times: its sizes are true,
# so only a limit on what extraction may write refuses it.
with zipfile.ZipFile(os.path.join(out, "bomb.zip"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    with archive.open("zeros.bin", "w", force_zip64=False) as item:
        chunk = bytes(1 << 20)
        for _ in range(64):
            item.write(chunk)

# 4 MiB of zeros whose central record claims 256 MiB of compressed bytes, so
# that its declared ratio looks harmless. The "sizes follow the data" flag
# lets the local header disagree; a comment gives the reader the bytes it
# asks for past the short data.
liar_path = os.path.join(out, "liar.zip")
with zipfile.ZipFile(liar_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    archive.comment = b"c" * 16384
    archive.writestr("zeros.bin", bytes(4 << 20))
with open(liar_path, "rb") as f:
    data = bytearray(f.read())
local = data.find(b"PK\x03\x04")
data[local + 6] |= 8
central = data.find(b"PK\x01\x02")
data[central + 8] |= 8
data[central + 20:central + 24] = (256 << 20).to_bytes(4, "little")
with open(liar_path, "wb") as f:
    f.write(data)
# An item compressed with LZMA (method 14), which minizip cannot inflate.
with zipfile.ZipFile(os.path.join(out, "lzma.zip"), "w", zipfile.ZIP_LZMA) as archive:
    archive.writestr("notes.txt", b"compressible text\n" * 500)
