#!/bin/sh
# Renders the demo's fonts from DejaVu (fonts-dejavu-core) with font_tool.
# Usage: tools/font_tool/make_demo_fonts.sh <font_tool binary>
set -eu
tool=${1:?font_tool binary}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/data/demo/data/fonts"
dejavu=/usr/share/fonts/truetype/dejavu
mkdir -p "$out"
"$tool" render "$dejavu/DejaVuSans.ttf" 22 "$out" font_main
"$tool" render "$dejavu/DejaVuSans.ttf" 16 "$out" font_small
"$tool" render "$dejavu/DejaVuSerif-Bold.ttf" 36 "$out" font_title
