"""Shared by the build-time picture scripts: saves the pictures a script draws
and writes the resource description that lists them for qm-rc."""

import os
import sys

_HEADER = '<?xml version="1.0" encoding="UTF-8"?>'


def write_description(folder, description, names, element="data"):
    """Lists each file of names as <element name=... file=...> in folder/description."""
    script = os.path.basename(sys.argv[0])
    lines = [_HEADER, "<!-- Drawn by %s at build time. -->" % script, '<resources language="0x0409">']
    lines += ['  <%s name="%s" file="%s"/>' % (element, name, name) for name in names]
    lines.append("</resources>")
    with open(os.path.join(folder, description), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def save_pictures(folder, description, pictures):
    """Draws each (file name, draw) pair, saves draw()'s image as that file in
    folder (made when missing) and lists them all in folder/description."""
    os.makedirs(folder, exist_ok=True)
    names = []
    for name, draw in pictures:
        draw().save(os.path.join(folder, name))
        names.append(name)
    write_description(folder, description, names)
