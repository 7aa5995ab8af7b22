# Lists every element of an XML file as Python's xml.etree reads it: depth,
# tag, sorted attributes and the element's own text (its text and the tails
# of its children), one element a line, text escaped with repr-like rules.
import sys
import xml.etree.ElementTree as ET


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def walk(element, depth, out):
    text = (element.text or "") + "".join(child.tail or "" for child in element)
    attributes = ";".join("%s=%s" % (k, escape(v)) for k, v in sorted(element.attrib.items()))
    out.append("%d|%s|%s|%s" % (depth, element.tag, attributes, escape(text)))
    for child in element:
        walk(child, depth + 1, out)


lines = []
walk(ET.parse(sys.argv[1]).getroot(), 0, lines)
sys.stdout.write("".join(line + "\n" for line in lines))
