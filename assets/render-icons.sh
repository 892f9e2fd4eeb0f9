#!/usr/bin/env bash
# Renders kavrena.svg into the PNG sizes the desktops ask for, the Windows .ico, and the sizes
# the Linux window carries as plain pixels (8-bit RGBA, unpremultiplied, row by row), which it
# shows with nothing to decode at start.
# Run by hand after changing the SVG (needs Debian's librsvg2-bin and imagemagick); the
# results are committed, so a build never needs either.
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    rsvg-convert -w "$size" -h "$size" kavrena.svg -o "kavrena-$size.png"
done
convert kavrena-16.png kavrena-24.png kavrena-32.png kavrena-48.png kavrena-64.png \
    kavrena-256.png kavrena.ico
for size in 16 24 32 48 64; do
    convert "kavrena-$size.png" -depth 8 "rgba:kavrena-$size.rgba"
done
