#!/usr/bin/env bash
# Writes the movie fixtures of tests/fixtures/movie with ffmpeg (VP8 + Vorbis
# in WebM). The outputs are committed; run again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/fixtures/movie}
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -v error -y -bitexact "$@"; }
vp8() { echo -c:v libvpx -pix_fmt yuv420p -b:v 400k -g 30 -fflags +bitexact; }

# 30 fps with a key frame every second. ffmpeg writes no FrameRate, so the
# player estimates it: the 61st block lies at exactly 2.000 s.
ff -f lavfi -i "testsrc=size=320x240:rate=30:duration=3" -an $(vp8) v3.webm
ff -f lavfi -i "testsrc=size=320x240:rate=30:duration=4" -an $(vp8) keys.webm
# Two temporal layers: every second frame updates no reference frame.
ff -f lavfi -i "testsrc=size=160x120:rate=30:duration=1" -an $(vp8) \
  -ts-parameters "ts_number_layers=2:ts_target_bitrate=200,400:ts_rate_decimator=2,1:ts_periodicity=2:ts_layer_id=0,1:ts_layering_mode=2" \
  layers.webm

# Flat colours, one second, coded near-losslessly so the planes hold the
# BT.601 values (Y/U/V red 81/90/240, white 235/128/128, black 16/128/128).
for colour in red white black gray; do
  ff -f lavfi -i "color=c=$colour:size=64x48:rate=30:duration=1" -an \
    -c:v libvpx -pix_fmt yuv420p -crf 4 -b:v 2M -g 30 "$colour.webm"
done
ff -f lavfi -i "color=c=white:size=65x49:rate=30:duration=1" -an \
  -c:v libvpx -pix_fmt yuv420p -crf 4 -b:v 2M -g 30 odd.webm

# Picture and 440 Hz sound: mono at half the output rate, and stereo at it.
ff -f lavfi -i "testsrc=size=160x120:rate=30:duration=2" \
  -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=2" \
  $(vp8) -c:a libvorbis -ac 1 -ar 22050 av22.webm
ff -f lavfi -i "testsrc=size=160x120:rate=30:duration=2" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
  $(vp8) -c:a libvorbis -ac 2 -ar 44100 av44.webm
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -vn \
  -c:a libvorbis -ac 2 -ar 44100 aonly.webm
# The mono track's samples as libvorbis decodes them (raw 16-bit, 22050 Hz):
# the reference that the engine's conversion of the track is held against.
ff -c:a libvorbis -i av22.webm -vn -f s16le av22.s16

# Codecs the engine does not decode: VP9 picture with Vorbis sound, and VP8
# picture with Opus sound (48000 Hz, the rate Opus works at).
ff -f lavfi -i "color=c=red:size=64x48:rate=30:duration=1" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" \
  -c:v libvpx-vp9 -pix_fmt yuv420p -b:v 100k -g 30 -threads 1 -fflags +bitexact \
  -c:a libvorbis -ac 2 -ar 44100 vp9.webm
ff -f lavfi -i "color=c=red:size=64x48:rate=30:duration=1" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=1" \
  $(vp8) -c:a libopus -ac 2 -ar 48000 opus.webm

# Not a movie at all, and a movie cut off inside its first cluster.
printf 'This is a text file, not a movie.\n' > text.webm
head -c "$(( $(stat -c %s av44.webm) / 2 ))" av44.webm > cut.webm

# The movie players' clips (red as above): the aspects of 1280 x 720 and
# 480 x 640 (64 x 48 is red.webm), a red clip with its gray "_alpha"
# companion, and the same with a 440 Hz sound track at 44100 Hz, two seconds.
flat() { ff -f lavfi -i "color=c=$1:size=$2:rate=30:duration=$3" "${@:5}" \
  -c:v libvpx -pix_fmt yuv420p -crf 4 -b:v 2M -g 30 "$4"; }
flat red 128x72 2 red_wide.webm -an
flat red 48x64 2 red_tall.webm -an
flat red 64x48 1 tinted.webm -an
flat gray 64x48 1 tinted_alpha.webm -an
flat red 64x48 2 voiced.webm -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
  -c:a libvorbis -ac 2 -ar 44100
flat gray 64x48 2 voiced_alpha.webm -an

# The players' scene folder: the stage texture "black" of the letterbox and
# the subtitle box, and the quad model "box" of tools/gscene_writer (the
# build folder that holds it is the second argument).
players=$out/players
mkdir -p "$players"
convert -size 4x4 xc:black -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$players/black.png"
if [[ -n ${2:-} ]]; then
  tmp=$(mktemp -d)
  "$2/gscene_writer" "$tmp" >/dev/null
  cp "$tmp/box.gscene" "$players/box.gscene"
  rm -rf "$tmp"
fi
