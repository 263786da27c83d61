#!/usr/bin/env bash
# Re-makes the demo's intro movie data/demo/data/movies/main_menu_intro.webm: a
# slow pan over dusk art under a still title, drawn with ImageMagick, a tone mix made with sox,
# VP8 + Vorbis (44100 Hz stereo) by ffmpeg. Written bit-exact, so a re-run
# gives the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/data/demo/data/movies
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

seconds=4
# Art twice the movie's width (a dusk sky over the sea, the sun setting), which
# the movie pans across, and the title over the frame, which stays in the
# middle of the picture while the sky moves behind it.
convert -size 1024x384 gradient:'#1B2A4E'-'#E08A4A' -fill '#F6E08A' -draw 'circle 760,300 760,262' \
  \( -size 1024x84 gradient:'#2A3A5E'-'#0E1A30' \) -geometry +0+300 -composite \
  -fill '#E8B060' -draw 'rectangle 736,304 784,307' -draw 'rectangle 746,316 774,318' -draw 'rectangle 754,330 766,331' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG24:$tmp/sky.png"
convert -size 512x384 xc:none \
  -fill '#F2F4F7' -font DejaVu-Serif-Bold -pointsize 64 -gravity center -annotate +0-40 'Morvantide' \
  -font DejaVu-Sans -pointsize 22 -annotate +0+30 'a demo chapter' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$tmp/title.png"

# The bonus video page's thumbnail of the intro: its first frame in small,
# in a gold frame.
convert "$tmp/sky.png" -crop 512x384+0+0 +repage "$tmp/title.png" -composite -resize 240x124^ -gravity center -extent 240x124 \
  -bordercolor '#D8A838' -border 8 -depth 8 -strip -define png:exclude-chunks=date,time \
  "PNG32:$root/data/demo/data/ui/bonus_thumb_intro.png"

# Three soft tones, mixed, fading in and out (-R: repeatable dither).
for f in 220 277 330; do
  sox -R -n -r 44100 -b 16 -c 2 "$tmp/tone_$f.wav" synth $seconds sine $f vol 0.25 fade t 0.5 $seconds 0.8
done
sox -R -m "$tmp"/tone_*.wav "$tmp/mix.wav"

ffmpeg -v error -y -bitexact -loop 1 -framerate 30 -i "$tmp/sky.png" -loop 1 -framerate 30 -i "$tmp/title.png" \
  -i "$tmp/mix.wav" -map 2:a \
  -filter_complex "[0:v]crop=512:384:x='t*512/$seconds':y=0[sky];[sky][1:v]overlay=0:0,format=yuv420p[v]" -map '[v]' \
  -t $seconds \
  -threads 1 -c:v libvpx -b:v 600k -g 30 -fflags +bitexact -c:a libvorbis -ac 2 -ar 44100 "$out/main_menu_intro.webm"

# The stage texture "black" of the movie players' letterbox and subtitle box.
convert -size 4x4 xc:black -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$out/black.png"

# The keeper's note, "demo_note" (3 s, 640 x 360): the note's lines drawn on
# parchment, a low hum under them.
convert -size 640x360 xc:'#E8D8B0' -fill '#3A2418' -font DejaVu-Serif -pointsize 30 -gravity center \
  -annotate +0-40 'The spirits sleep under the altar.' -annotate +0+20 'The door answers to 3152.' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG24:$tmp/note.png"
sox -R -n -r 44100 -b 16 -c 2 "$tmp/note.wav" synth 3 sine 196 vol 0.25 fade t 0.3 3 0.6
ffmpeg -v error -y -bitexact -loop 1 -framerate 30 -i "$tmp/note.png" -i "$tmp/note.wav" \
  -vf "format=yuv420p" -t 3 \
  -threads 1 -c:v libvpx -b:v 300k -g 30 -fflags +bitexact -c:a libvorbis -ac 2 -ar 44100 "$out/demo_note.webm"
