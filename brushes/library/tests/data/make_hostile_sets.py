#!/usr/bin/python3
"""Writes hostile brush-set archives and preset files into the folder given
as the first argument. Every one tries to write or read outside the folders
an import may touch."""
import os
import struct
import sys
import zipfile

out = sys.argv[1]


def set_xml(*images):
    brushes = "".join(
        f'<brush name="B{i}"><mediaType value="custom" cmdId="{10001 + i}"/>'
        f'<customBrush type="texture" name="{name}"/>'
        f'<default><mediaType value="custom" cmdId="{10001 + i}"/></default></brush>'
        for i, name in enumerate(images))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<brushPresets version="1.3">'
            f'<group name="Hostile" displayName="" collapsed="false" maxCount="36">{brushes}</group>'
            '</brushPresets>\n')


def archive(name, entries, xml_images=("plain.tif",)):
    path = os.path.join(out, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(name[:-4] + ".xml", set_xml(*xml_images))
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                z.writestr(entry, "/etc/passwd")
            else:
                z.writestr(entry, b"evil")
    return path


archive("parent.zip", ["../x.tif"])
archive("absolute.zip", ["/abs.tif"])
archive("dotdot.zip", ["a/../../x.tif"])
archive("drive.zip", ["C:\\x.tif"])
link = zipfile.ZipInfo("link.tif")
link.create_system = 3
link.external_attr = (0o120777 << 16)
archive("link.zip", [link], xml_images=("link.tif",))

# An entry that inflates to more than the size its headers declare.
path = archive("inflate.zip", [])
with zipfile.ZipFile(path, "a", zipfile.ZIP_DEFLATED) as z:
    z.writestr("big.tif", b"\0" * 100000)
data = bytearray(open(path, "rb").read())
name = b"big.tif"
for signature, size_at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    at = 0
    while True:
        at = data.find(signature, at)
        if at < 0:
            break
        name_len = struct.unpack_from("<H", data, at + (26 if signature == b"PK\x03\x04" else 28))[0]
        start = at + (30 if signature == b"PK\x03\x04" else 46)
        if bytes(data[start:start + name_len]) == name:
            struct.pack_into("<I", data, at + size_at, 10)
        at += 4
open(path, "wb").write(bytes(data))

# More entries than a brush set ever needs.
with zipfile.ZipFile(os.path.join(out, "many.zip"), "w") as z:
    z.writestr("many.xml", set_xml("plain.tif"))
    for i in range(1100):
        z.writestr(f"e{i}.tif", b"")

# Crafted image names in the set file, with files they might reach.
archive("names.zip", ["sub/x.tif"], xml_images=("../../secret", "/etc/x", "sub/x.tif", "..", "plain.tif"))
with open(os.path.join(out, "names.xml"), "w") as f:
    f.write(set_xml("../../secret", "/etc/x", "sub/x.tif", "..", "plain.tif"))
with open(os.path.join(out, "plain.tif"), "wb") as f:
    f.write(b"plain image")
