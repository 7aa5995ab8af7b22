#!/usr/bin/python3
"""Writes brush preset documents, from the format's description alone, into
the folder given as the first argument: the forms other writers and older
versions produce, which the reader must accept."""
import os
import sys

out = sys.argv[1]


def record(cmd_id, media="pencil", radius="2.5", comma=False, caps=False, extra=""):
    num = (lambda v: v.replace(".", ",")) if comma else (lambda v: v)
    name = (lambda n: n.upper()) if caps else (lambda n: n)
    return (
        f'<{name("strokeParameters")} spacingBias="{num("0.25")}" profile="hardSolid" stampBlendStyle="normal"/>'
        f'<{name("brushParameters")} minRadius="{num("1.5")}" maxRadius="{num(radius)}" minOpacity="1" maxOpacity="1"/>'
        f'<{name("mediaType")} value="{media}" cmdId="{cmd_id}"/>'
        f'<{name("metaParameter")} name="size" value="{num("3.75")}" minValue="0" maxValue="10" stepValue="0.1"/>'
        + extra
    )


def brush(name, cmd_id, caps=False, group_attrs="", **kw):
    tag = "BRUSH" if caps else "brush"
    default = "DEFAULT" if caps else "default"
    return (f'<{tag} name="{name}"{group_attrs}>' + record(cmd_id, caps=caps, **kw)
            + f'<{default}>' + record(cmd_id, radius="9", caps=caps, **kw) + f'</{default}></{tag}>')


def write(name, text, crlf=False):
    if crlf:
        text = text.replace("\n", "\r\n")
    with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
        f.write(text)


decl = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

# Capital element names, CRLF line ends, comma decimals.
write("capitals.xml", decl + '<BRUSHPRESETS version="1.3">\n<Groups>\n'
      '<Group name="Inks" displayName="My Inks" collapsed="false" maxCount="20">\n'
      + brush("Dip", 10003, caps=True, comma=True) + "\n"
      + brush("Quill", 10009, caps=True, comma=True) + "\n"
      '</Group>\n</Groups>\n<QuickGroup><CmdId value="10009"/><CmdId value="777"/></QuickGroup>\n'
      '</BRUSHPRESETS>\n', crlf=True)

# Version 1.2: brushes straight under the root, with group attributes that are ignored.
write("version12.xml", decl + '<brushPresets version="1.2">\n'
      + brush("Old A", 10002, group_attrs=' group="One" collapsed="true"') + "\n"
      + brush("Old B", 10004, group_attrs=' group="Two" collapsed="false"') + "\n"
      '</brushPresets>\n')

# A set file: one group, no wrapper, no quick group; no collapsed, no maxCount.
write("group.xml", decl + '<brushPresets version="1.3">\n<group name="Loose" displayName="">\n'
      + brush("One", 10011) + brush("Two", 10012) + "</group>\n</brushPresets>\n")

# A single-brush file with a texture.
write("single.xml", decl + '<brushPresets version="1.3">\n'
      + brush("Stamp", 10020, media="custom",
              extra='<customBrush type="texture" name="Grain.tif"/>') + "\n</brushPresets>\n")

# Versions that are not read, parameters outside brushes, a cmdId outside the quick group.
write("version14.xml", decl + '<brushPresets version="1.4"><groups><group name="X">'
      + brush("X", 10030) + '</group></groups></brushPresets>\n')
write("noversion.xml", decl + '<brushPresets><groups><group name="X">'
      + brush("X", 10030) + '</group></groups></brushPresets>\n')
write("stray.xml", decl + '<brushPresets version="1.3"><strokeParameters spacingBias="5"/>'
      '<cmdId value="0"/><groups><group name="S" maxCount="0">'
      '<brush name="NoDefault"><mediaType value="pen" cmdId="10040"/></brush>'
      '</group></groups><quickGroup><cmdId value="10040"/></quickGroup></brushPresets>\n')
