#!/usr/bin/env bash
# Renders the PNG sizes of the icon from its SVG (rsvg-convert, librsvg2-bin).
# The PNGs are kept in the tree; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" ktr-konfigurator.svg -o "${size}x${size}/ktr-konfigurator.png"
done
