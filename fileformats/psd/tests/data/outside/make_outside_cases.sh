#!/bin/sh
# Makes the documents of this folder with the programs that write them, and
# each program's own flattened picture of them: GIMP (gimp-console,
# script-fu), Krita (under xvfb-run) and psd-tools for the large document,
# which neither program writes. The tests read only the files; run this
# again only to make them anew.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch"

gimp-console -i -n -d -f \
  -b "(begin (load \"$here/make_gimp_cases.scm\") (make-gimp-cases \"$here\"))" -b "(gimp-quit 0)"

# Krita reads GIMP's groups and writes them as it keeps them; its picture
# is that of its own file, read back.
xvfb-run -a krita "$here/gimp_groups.psd" --export --export-filename "$here/krita_groups.psd"
xvfb-run -a krita "$here/krita_groups.psd" --export --export-filename "$here/krita_groups.png"

/usr/bin/python3 "$here/write_as_psb.py" "$here/gimp_masked.psd" "$here/psdtools_masked.psb" "$here/psdtools_masked.png"
