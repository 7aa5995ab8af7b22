#!/usr/bin/python3
"""Independent reader of the kernel's binary object stream.

Layout: an object is its class name as bytes followed by one NUL byte, then
the class's own fields; int32 values are 4 bytes and float64 values 8 bytes,
both most significant byte first. The file read here holds one sample object
(an int32 count followed by that many float64 coordinates) and then one box
(an int32 dimension n followed by n float64 minimum and n float64 maximum
coordinates). Every value is printed on its own line, floats in repr form so
that they round-trip exactly.
"""
import struct
import sys


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"\0")
    print("name", data[:end].decode("ascii"))
    pos = end + 1
    (count,) = struct.unpack_from(">i", data, pos)
    pos += 4
    print("int", count)
    for value in struct.unpack_from(">%dd" % count, data, pos):
        print("double", repr(value))
    pos += 8 * count
    (n,) = struct.unpack_from(">i", data, pos)
    pos += 4
    print("int", n)
    for value in struct.unpack_from(">%dd" % (2 * n), data, pos):
        print("double", repr(value))
    pos += 16 * n
    print("rest", len(data) - pos)


if __name__ == "__main__":
    main(sys.argv[1])
