#!/usr/bin/python3
"""Independent reader of a payload package, written from the format's tables.

usage: package_reader.py PACKAGE MARKER

Checks the structure (record sizes, versions, relative offsets, chain ends)
and prints one line for the trailer, each group and each file, so that a test
can compare them with what it packed. Exits non-zero on any inconsistency.
"""
import struct
import sys

TRAILER, FILE_RECORD, GROUP_RECORD = 76, 352, 872


def text(field):
    end = field.find(b"\0")
    assert end >= 0, "text field without terminator"
    return field[:end].decode("utf-8")


def main(path, marker):
    data = open(path, "rb").read()
    t = len(data) - TRAILER
    trailer = data[t:]
    assert trailer[:8].rstrip(b"\0") == marker.encode(), "marker"
    assert trailer[7:8] == b"\0" or len(marker) < 8
    (size, version, reserved, files, groups, dir_size, total, groups_rel, custom_rel,
     custom_size) = struct.unpack_from("<iHHiiiiiii", trailer, 8)
    assert (size, version, reserved) == (TRAILER, 1, 0), "trailer header"
    assert trailer[44:76] == bytes(32), "trailer reserved"
    first_file = t - dir_size
    assert first_file + files * FILE_RECORD == t + groups_rel, "group area follows the file records"
    assert t + groups_rel + groups * GROUP_RECORD == t + custom_rel, "custom area follows the group records"
    assert t + custom_rel + custom_size == t, "custom area ends at the trailer"
    custom = data[t + custom_rel:t]
    print("trailer files=%d groups=%d total=%d custom=%s" % (files, groups, total, custom.hex()))

    seen_files = 0
    sizes = 0
    position = t + groups_rel
    for index in range(groups):
        g = data[position:position + GROUP_RECORD]
        gsize, gversion, greserved = struct.unpack_from("<iHH", g, 0)
        assert (gsize, gversion, greserved) == (GROUP_RECORD, 1, 0), "group header"
        assert g[40:296] == bytes(256), "group reserved"
        first, next_group, count, flags, gtotal, gres2 = struct.unpack_from("<iiiiii", g, 552)
        mode, gres3 = struct.unpack_from("<ii", g, 864)
        assert gres2 == 0 and gres3 == 0
        assert next_group == (GROUP_RECORD if index + 1 < groups else 0), "next-group offset"
        names = []
        chain_total = 0
        file_at = position + first
        for k in range(count):
            assert first_file <= file_at < t + groups_rel and (file_at - first_file) % FILE_RECORD == 0
            f = data[file_at:file_at + FILE_RECORD]
            fsize, fversion, freserved = struct.unpack_from("<iHH", f, 0)
            assert (fsize, fversion, freserved) == (FILE_RECORD, 1, 0), "file header"
            offset, length, fflags, next_file, fres, fmode = struct.unpack_from("<iiiiii", f, 72)
            assert fres == 0
            assert text(f[40:72]) == text(g[8:40]), "file belongs to its group"
            assert 0 <= offset and offset + length <= first_file
            assert (next_file == 0) == (k + 1 == count), "next-file offset ends the chain"
            print("file name=%s group=%s size=%d mode=%o source=%s data=%s" % (
                text(f[8:40]), text(f[40:72]), length, fmode & 0o777, text(f[96:352]),
                data[offset:offset + length].hex()))
            chain_total += length
            names.append(text(f[8:40]))
            file_at += next_file
        assert chain_total == gtotal, "group total"
        seen_files += count
        sizes += gtotal
        print("group name=%s dir=%s parent=%s files=%d total=%d mode=%d text=%s" % (
            text(g[8:40]), text(g[576:832]), text(g[832:864]), count, gtotal, mode, text(g[296:552] + b"\0")))
        position += GROUP_RECORD
    assert seen_files == files, "file count"
    assert sizes == total, "data total"


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
