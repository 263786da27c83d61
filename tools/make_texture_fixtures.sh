#!/usr/bin/env bash
# Writes the texture fixtures of tests/fixtures/textures with ImageMagick.
# The outputs are committed; run again only to change them. JIMG, "aimg",
# DXT3 and damaged files are assembled from these by the tests themselves.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/fixtures/textures}
mkdir -p "$out"
cd "$out"

# Two colours side by side: left #D02010, right #1040C0, 64 x 32.
two() { convert -size 32x32 xc:'#D02010' -size 32x32 xc:'#1040C0' +append "$@"; }
two -quality 95 -sampling-factor 1x1 baseline.jpg
two -quality 95 -sampling-factor 1x1 -interlace Plane progressive.jpg
two -strip color.png
two color.tga
two BMP3:color.bmp
convert -size 64x32 xc:'#808080' -colorspace Gray -quality 95 grey.jpg
convert -size 64x32 xc:'#D02010' -colorspace CMYK -quality 95 cmyk.jpg

# Alpha parts: white, black, a larger grey one and a smaller grey PNG.
convert -size 64x32 xc:white -colorspace Gray -quality 95 alpha_white.jpg
convert -size 64x32 xc:black -colorspace Gray -quality 95 alpha_black.jpg
convert -size 128x64 xc:'#606060' -colorspace Gray -quality 95 alpha_large.jpg
convert -size 32x16 xc:'#603090' -strip alpha_small.png

# DDS top levels only.
two -resize 256x128! -define dds:compression=dxt1 -define dds:mipmaps=0 dxt1_256x128.dds
two -resize 256x128! -alpha set -channel A -evaluate set 50% +channel -define dds:compression=dxt5 -define dds:mipmaps=0 dxt5_256x128.dds
two -resize 64x64! -alpha on -define dds:compression=none -define dds:mipmaps=0 argb_64x64.dds
