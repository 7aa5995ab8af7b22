#!/usr/bin/python3
"""etree_timer.py FILE REPEATS: seconds per xml.etree parse of FILE's bytes,
measured inside one process."""
import sys
import time
import xml.etree.ElementTree as ET

path, repeats = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
start = time.perf_counter()
for _ in range(repeats):
    ET.fromstring(data)
print((time.perf_counter() - start) / repeats)
