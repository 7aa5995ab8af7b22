#!/usr/bin/python3
"""Independent writer of a payload package, written from the format's tables.

usage: package_writer.py OUTPUT STUB

Appends to a copy of STUB a package with the marker "pAyLodE" and this tree:
group "top" (directory "Top"), its child "deep" (directory "d1/d2", two
files), an empty group "spare", and the custom text "<requirements/>".
Files are written in the order: deep/one.txt, top/readme, deep/tool.sh.
"""
import struct
import sys

TRAILER, FILE_RECORD, GROUP_RECORD = 76, 352, 872
GROUPS = [("top", "Top", ""), ("deep", "d1/d2", "top"), ("spare", "", "")]
FILES = [("one.txt", "deep", "src/one.txt", b"first file\n", 0o100644),
         ("readme", "top", "readme", b"", 0o100644),
         ("tool.sh", "deep", "bin\\tool.sh", b"#!/bin/sh\nexit 0\n", 0o100755)]
CUSTOM = b"<requirements/>"


def field(value, width):
    raw = value.encode("utf-8")
    return raw + bytes(width - len(raw))


def main(output, stub):
    out = bytearray(open(stub, "rb").read())
    offsets = []
    for _, _, _, content, _ in FILES:
        offsets.append(len(out))
        out += content
    files_at = len(out)
    groups_at = files_at + FILE_RECORD * len(FILES)
    for i, (name, group, source, content, mode) in enumerate(FILES):
        later = [j for j in range(i + 1, len(FILES)) if FILES[j][1] == group]
        next_rel = (files_at + later[0] * FILE_RECORD - (files_at + i * FILE_RECORD)) if later else 0
        out += struct.pack("<iHH", FILE_RECORD, 1, 0) + field(name, 32) + field(group, 32)
        out += struct.pack("<iiiiii", offsets[i], len(content), 0, next_rel, 0, mode)
        out += field(source, 256)
    for gi, (name, directory, parent) in enumerate(GROUPS):
        members = [i for i, f in enumerate(FILES) if f[1] == name]
        here = groups_at + gi * GROUP_RECORD
        first_rel = files_at + members[0] * FILE_RECORD - here if members else 0
        total = sum(len(FILES[i][3]) for i in members)
        out += struct.pack("<iHH", GROUP_RECORD, 1, 0) + field(name, 32) + bytes(256) + field("", 256)
        out += struct.pack("<iiiiii", first_rel, GROUP_RECORD if gi + 1 < len(GROUPS) else 0,
                           len(members), 0, total, 0)
        out += field(directory, 256) + field(parent, 32) + struct.pack("<ii", 33261, 0)
    custom_at = len(out)
    out += CUSTOM
    trailer_at = len(out)
    out += field("pAyLodE", 8) + struct.pack(
        "<iHHiiiiiii", TRAILER, 1, 0, len(FILES), len(GROUPS), trailer_at - files_at,
        sum(len(f[3]) for f in FILES), groups_at - trailer_at, custom_at - trailer_at, len(CUSTOM))
    out += bytes(32)
    open(output, "wb").write(bytes(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
