#!/usr/bin/env bash
# Renders the program's icon at the sizes of the hicolor theme from
# resources/desktop/quillory.svg. The PNGs are checked in, so only run this
# after changing the SVG (needs rsvg-convert from Debian's librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/resources/desktop/icons
mkdir -p "$out"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/resources/desktop/quillory.svg" -o "$out/quillory-$size.png"
done
