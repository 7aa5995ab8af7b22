"""Checks the attachment a mail program was handed against the canvas.

Usage: mail_attachment_check.py ARGUMENTS.txt CANVAS.png

ARGUMENTS.txt holds the mail program's arguments, one a line, as the fake
mail program recorded them: a mailto: address whose "attach" field names the
file. Prints the file's format and path on the first line and "same" or what
differs on the second; exits non-zero when the file is not the picture.
"""
import sys
import urllib.parse

from PIL import Image, ImageChops


def attachment(arguments):
    for argument in arguments:
        if argument.startswith("mailto:") and "?" in argument:
            fields = urllib.parse.parse_qs(argument.split("?", 1)[1])
            if "attach" in fields:
                path = fields["attach"][0]
                return urllib.parse.unquote(path[len("file://"):]) if path.startswith("file://") else path
    return None


def main():
    with open(sys.argv[1]) as recorded:
        path = attachment(recorded.read().splitlines())
    if not path:
        print("no attachment\n")
        return 1
    picture = Image.open(path)
    print(picture.format, path)
    canvas = Image.open(sys.argv[2]).convert("RGBA")
    if picture.size != canvas.size:
        print("the attachment is %dx%d, the canvas %dx%d" % (picture.size + canvas.size))
        return 1
    difference = ImageChops.difference(picture.convert("RGBA"), canvas).getbbox()
    print("same" if difference is None else "differs in %s" % (difference,))
    return 0 if difference is None else 1


if __name__ == "__main__":
    sys.exit(main())
