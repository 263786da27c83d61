#!/usr/bin/env bash
# Draws the pictures of the demo's locations (the "rooms" gscene's textures,
# one per object, sized like its quad) with ImageMagick into
# data/demo/data/rooms. make_demo_content.sh runs it after writing the models.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rooms=$root/data/demo/data/rooms
mkdir -p "$rooms"
font=DejaVu-Sans-Bold
picture() {
  local name=$1 size=$2 fill=$3 label=$4
  convert -size "$size" xc:"$fill" -shave 4x4 -bordercolor '#1E1410' -border 4 \
    -fill '#F2E6C8' -font "$font" -pointsize 20 -gravity center -annotate +0+0 "$label" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/$name.png"
}
picture room_door 180x300 '#5A3A22' Door
picture room_chest 220x120 '#7A5230' Chest
picture room_desk 280x140 '#4E3524' Desk
picture desk_top 800x500 '#3B2A1E' ''
picture desk_item 80x80 '#C9A45C' ''
picture hall_floor 1024x768 '#2C3440' ''
picture hall_arch 200x320 '#5C6B80' 'To the study'
# The altar close-up: the grey altar top and the pale stone the spirits go on.
picture altar_top 800x500 '#3A3F4A' ''
picture altar_stone 320x110 '#8A8F9C' 'Set the spirits here'
picture hall_altar 240x140 '#6E7482' 'Altar'
for item in pen:'#C9A45C' cup:'#8FB8C9' book:'#9C6B4E' coin:'#D9C25A' glasses:'#A7C98F'; do
  name=${item%%:*}
  fill=${item#*:}
  picture "desk_$name" 80x80 "$fill" "${name^}"
done
convert -size 88x88 xc:'rgba(0,0,0,0.45)' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/desk_shadow.png"
picture desk_found 60x60 '#F2D27A' '*'
convert -size 72x4 xc:'#B0302A' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/ispy_strike.png"
# The door's lock: a brass plate and six numbered buttons, raised and pushed in.
picture lock_plate 400x220 '#6B5530' ''
for n in 1 2 3 4 5 6; do
  picture "lock_button_$n" 70x70 '#B08A48' "$n"
  picture "lock_down_$n" 70x70 '#4A3820' "$n"
done
