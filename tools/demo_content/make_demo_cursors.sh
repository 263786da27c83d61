#!/usr/bin/env bash
# Writes the demo's drawn cursors into data/demo/data/cursors: the model
# "cursors" (cursor_model_writer -shapes: arrow, finger, lens, down and the
# clear "empty") and its pictures, the window cursor pictures of the shapes
# (data/demo/cursors: 102 arrow, 104 hand, 105 lens, 103 down), so that the drawn and
# the window cursor look alike. make_demo_content.sh runs it.
#   tools/demo_content/make_demo_cursors.sh [cursor_model_writer binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cursors=$root/data/demo/data/cursors
windows=$root/data/demo/cursors
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
writer=${1:-}
if [ -z "$writer" ]; then
  writer=$tmp/cursor_model_writer
  c++ -std=c++20 -O1 -I"$root/tools" -I"$root/engine" \
    "$root/tools/cursor_model/cursor_model_writer.cpp" "$root/tools/gscene_writer/GSceneWriter.cpp" -o "$writer"
fi
"$writer" -shapes "$cursors/cursors.gscene"
for pair in arrow:102 finger:104 lens:105 down:103; do
  cp "$windows/${pair#*:}.png" "$cursors/cursor_${pair%%:*}.png"
done
# "empty": nothing drawn (a minigame's carried piece is the cursor).
convert -size 32x32 xc:none -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$cursors/cursor_empty.png"
