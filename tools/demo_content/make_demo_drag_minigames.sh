#!/usr/bin/env bash
# The demo's drag-and-place minigames (keys, papers and plates, mice and
# scales, shards): their pictures on the "rooms" model's parts, drawn with
# ImageMagick, their sounds (sox) and their scenes
# (drag_minigame_scenes.py). make_demo_rooms.sh runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rooms=$root/data/demo/data/rooms
sounds=$root/data/demo/data/sounds
scenes=$root/data/demo/data/scenes
script=$root/tools/demo_content/drag_minigame_scenes.py
font=DejaVu-Sans-Bold
png() { convert "${@:1:$#-1}" -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:${@: -1}"; }
picture() {
  local name=$1 size=$2 fill=$3 label=$4 points=${5:-20}
  png -size "$size" xc:"$fill" -shave 3x3 -bordercolor '#1E1410' -border 3 \
    -fill '#F2E6C8' -font "$font" -pointsize "$points" -gravity center -annotate +0+0 "$label" "$rooms/$name.png"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The keys: a dark board, round holes, twelve brass keys and their small
# versions, numbered, and a soft shadow.
picture keys_board 1000x560 '#3A2E22' ''
png -size 60x60 xc:none -fill '#15100C' -stroke '#8A6A40' -strokewidth 3 -draw 'circle 30,30 30,5' \
  "$rooms/keys_hole.png"
png -size 60x60 xc:'rgba(0,0,0,0.4)' "$rooms/keys_shadow.png"
for n in $(seq 1 12); do
  picture "keys_key_$n" 60x60 '#C9A45C' "$n" 24
  picture "keys_small_$n" 44x44 '#E6C878' "$n" 18
done

# The papers: plates showing their bit, a strip's clear first cell, and the
# strips drawn cell by cell from their bits.
picture papers_plate_0 40x40 '#4A5A6A' 0 18
picture papers_plate_1 40x40 '#8A9AAA' 1 18
png -size 40x40 xc:none "$rooms/papers_cell.png"
for n in $(seq 1 21); do
  bits=$(python3 "$script" strip-bits "$n")
  cells=()
  for ((i = 0; i < ${#bits}; i++)); do
    convert -size 40x40 xc:'#E8DCC0' -shave 2x2 -bordercolor '#6A4A2A' -border 2 \
      -fill '#3A2A1A' -font "$font" -pointsize 18 -gravity center -annotate +0+0 "${bits:i:1}" "$tmp/cell_$i.png"
    cells+=("$tmp/cell_$i.png")
  done
  png "${cells[@]}" +append "$rooms/papers_strip_$n.png"
done

# The mice and scales: cheeses by weight, a place, a mouse, a scale's beam.
for weight in 1 2 3 4; do picture "cheese_$weight" 50x50 '#F0D040' "$weight" 24; done
picture cheese_place 60x60 '#6A5A4A' ''
picture cheese_mouse 50x40 '#909090' 'Mouse' 12
picture cheese_scale 260x50 '#806040' 'Scale'

# The shards: the board, three coloured pieces with their outlines and a
# shadow, and the finished picture.
picture shards_area 800x500 '#2E3A46' ''
for piece in 1:'#C05040' 2:'#40A060' 3:'#4060C0'; do
  n=${piece%%:*}
  picture "shards_bit_$n" 80x80 "${piece#*:}" "$n" 28
  png -size 80x80 xc:none -fill none -stroke '#F2E6C8' -strokewidth 3 -draw 'rectangle 2,2 77,77' \
    -stroke none -fill '#F2E6C8' -font "$font" -pointsize 28 -gravity center -annotate +0+0 "$n" \
    "$rooms/shards_outline_$n.png"
done
# A soft shadow, darkest in the middle, fading to its edges.
png -size 80x80 xc:none -fill 'rgba(0,0,0,0.45)' -draw 'roundrectangle 8,8 71,71 10,10' -blur 0x5 "$rooms/shards_shadow.png"
png -size 400x120 xc:'#E8D8A8' -shave 3x3 -bordercolor '#1E1410' -border 3 \
  -fill '#3A2A1A' -font "$font" -pointsize 26 -gravity center -annotate +0+0 'The boy, whole again' \
  "$rooms/shards_done.png"

# Their sounds: a thing taken, put right, put wrong, turned; the mice's
# running loop, the gauges; each game's end.
sound() { sox -R -n -r 22050 -b 16 -c 1 -e signed-integer "$sounds/$1.wav" "${@:2}"; }
sound drag_take synth 0.12 sine 520 vol 0.3 fade t 0.005 0.12 0.08
sound drag_put_right synth 0.25 sine 660:990 vol 0.3 fade t 0.01 0.25 0.12
sound drag_put_wrong synth 0.25 square 200:150 vol 0.2 fade t 0.01 0.25 0.1
sound drag_rotate synth 0.15 brownnoise lowpass 1000 vol 0.3 fade t 0.01 0.15 0.08
sound drag_final synth 0.6 sine 523:1046 vol 0.35 fade t 0.02 0.6 0.3
sound cheese_mouse_run synth 1.0 square 90 vol 0.08
sound cheese_gauge_up synth 0.2 sine 400:600 vol 0.2 fade t 0.01 0.2 0.1
sound cheese_gauge_down synth 0.2 sine 600:400 vol 0.2 fade t 0.01 0.2 0.1

for pair in keys:l4_1_minigames_keys papers:l5_3_minigame cheeses:l8_4_minigames_projector \
            shards:l8_5_minigames_shards; do
  python3 "$script" "${pair%%:*}" "$scenes/${pair#*:}.rscene" --model rooms --id "${pair#*:}"
done
