#!/usr/bin/env bash
# Re-makes the particle effects of data/demo: the emitter, psys and ptc
# files (written by particle_writer, compiled here from its source when no
# build of it is given) and their textures, drawn with ImageMagick. A re-run
# writes the same bytes.
#   tools/particle_writer/make_demo_particles.sh [particle_writer binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/data/demo/data/particles
mkdir -p "$out"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
writer=${1:-}
if [ -z "$writer" ]; then
  writer=$tmp/particle_writer
  c++ -std=c++20 -O1 -I"$root/tools" -I"$root/engine" \
    "$root/tools/particle_writer/particle_writer.cpp" "$root/tools/particle_writer/EmitterWriter.cpp" \
    "$root/tools/particle_writer/PsysWriter.cpp" "$root/tools/particle_writer/PtcWriter.cpp" -o "$writer"
fi
"$writer" "$out"

# A soft white dot fading to transparent at its rim.
convert -size 32x32 radial-gradient:white-none -depth 8 -strip -define png:exclude-chunks=date,time \
  "PNG32:$out/particle_dot.png"

# A soft grey puff of smoke, its edge fading out.
convert -size 64x64 radial-gradient:'#d8d8d8'-none -depth 8 -strip -define png:exclude-chunks=date,time \
  "PNG32:$out/smoke_puff.png"

# The portal's glow: a pale blue disc, bright in the middle, fading out; its
# sparks: a small hard white dot.
convert -size 64x64 radial-gradient:'rgba(210,235,255,1)'-none -depth 8 -strip -define png:exclude-chunks=date,time \
  "PNG32:$out/portal_glow.png"
convert -size 16x16 radial-gradient:white-none -channel A -level 0,60% +channel -depth 8 -strip \
  -define png:exclude-chunks=date,time "PNG32:$out/portal_spark.png"
