#!/usr/bin/env bash
# Draws the pictures of the demo's locations (the "rooms" gscene's textures,
# one per object, sized like its quad) with ImageMagick into
# data/demo/data/rooms. make_demo_content.sh runs it after writing the models.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rooms=$root/data/demo/data/rooms
mkdir -p "$rooms"
font=DejaVu-Sans-Bold
# picture NAME SIZE FILL LABEL [POINTS] [INK]: a bordered tile with its
# label (20 points, cream, unless given) in the middle.
picture() {
  local name=$1 size=$2 fill=$3 label=$4 points=${5:-20} ink=${6:-#F2E6C8}
  convert -size "$size" xc:"$fill" -shave 4x4 -bordercolor '#1E1410' -border 4 \
    -fill "$ink" -font "$font" -pointsize "$points" -gravity center -annotate +0+0 "$label" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/$name.png"
}
picture room_door 180x300 '#5A3A22' Door
picture room_chest 220x120 '#7A5230' Chest
picture room_desk 280x140 '#4E3524' Desk
picture desk_top 800x500 '#3B2A1E' ''
picture desk_item 80x80 '#C9A45C' ''
# The hall's floor fills the screen: no border, which would ring the screen.
convert -size 1024x768 xc:'#2C3440' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/hall_floor.png"
# The way back: a stone arch round the dim blue passage to the study.
convert -size 200x320 xc:none -fill '#6A7282' -stroke '#3A404C' -strokewidth 3 \
  -draw 'path "M 4,316 L 4,100 A 96,96 0 0,1 196,100 L 196,316 Z"' \
  -fill '#4A5A78' -stroke '#9AA2B2' -strokewidth 2 -draw 'path "M 34,316 L 34,110 A 66,66 0 0,1 166,110 L 166,316 Z"' \
  -stroke none -fill '#F2E6C8' -font "$font" -pointsize 18 -gravity south -annotate +0+40 'To the study' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/hall_arch.png"
# The altar close-up: the grey altar top and the pale stone the spirits go on.
picture altar_top 800x500 '#3A3F4A' ''
# The stone: a carved slab with the three hollows the spirits rest in.
convert -size 320x110 xc:'#8A8F9C' -shave 4x4 -bordercolor '#1E1410' -border 4 \
  -fill none -stroke '#6A6F7C' -strokewidth 3 -draw 'rectangle 14,14 305,95' \
  -fill '#6E7380' -stroke '#A8ADB8' -strokewidth 2 -draw 'circle 70,50 70,24' -draw 'circle 160,50 160,24' \
  -draw 'circle 250,50 250,24' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/altar_stone.png"
picture hall_altar 240x140 '#6E7482' 'Altar'
# The seal's casket: a dark open box, three small treasures and the clutter
# (a cloth, a bundle of letters, a ribbon) that lies over them.
picture casket_box 600x360 '#3E2A1C' ''
picture casket_ring 70x70 '#E0C050' Ring
picture casket_key 70x70 '#B8B8C8' Key
picture casket_brooch 70x70 '#C05080' Brooch
picture casket_cloth 160x120 '#4F6E8A' ''
picture casket_letters 150x110 '#D8CCA8' ''
picture casket_ribbon 150x110 '#7A3030' ''
for item in pen:'#C9A45C' cup:'#8FB8C9' book:'#9C6B4E' coin:'#D9C25A' glasses:'#A7C98F'; do
  name=${item%%:*}
  fill=${item#*:}
  # 15 points: "Glasses" fits inside its tile's border.
  picture "desk_$name" 80x80 "$fill" "${name^}" 15
done
convert -size 88x88 xc:'rgba(0,0,0,0.45)' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/desk_shadow.png"
picture desk_found 60x60 '#F2D27A' '*'
convert -size 72x4 xc:'#B0302A' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/ispy_strike.png"
# The diary's tabs: parchment a shade darker than the book, a brown rim.
convert -size 150x40 xc:'#D8C08A' -fill none -stroke '#5A3A18' -strokewidth 2 -draw 'roundrectangle 1,1 148,38 6,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diary_tab.png"
# The door's lock: a brass plate and six numbered buttons, raised and pushed in.
picture lock_plate 440x300 '#6B5530' ''
for n in 1 2 3 4 5 6; do
  picture "lock_button_$n" 70x70 '#B08A48' "$n"
  picture "lock_down_$n" 70x70 '#4A3820' "$n"
done
decor_tmp=$(mktemp -d)
trap 'rm -rf "$decor_tmp"' EXIT
# The hall's cash register and the calendar whose page gives its code; the
# close-up's front, the coin it pays out, the strip of a number wheel
# (cells 0 to 9, then 0 again) and the lever (up, down, up).
picture hall_cashbox 160x120 '#6A4A2A' Register
convert -size 120x140 xc:'#EDE6D2' -fill '#A0302A' -draw 'rectangle 0,0 119,34' \
  -fill none -stroke '#1E1410' -strokewidth 2 -draw 'rectangle 1,1 118,138' -stroke none \
  -fill '#F2E6C8' -font "$font" -pointsize 16 -gravity north -annotate +0+8 'Calendar' \
  -fill '#1E1410' -pointsize 40 -gravity center -annotate +0+16 198 \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/hall_calendar.png"
picture cash_body 800x500 '#4A3220' ''
convert -size 64x64 xc:none -fill '#D9C25A' -stroke '#8A6A20' -strokewidth 3 -draw 'circle 32,32 32,4' \
  -stroke none -fill '#8A6A20' -font "$font" -pointsize 24 -gravity center -annotate +0+0 1 \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/cash_coin.png"
wheel_cells=()
for digit in 0 1 2 3 4 5 6 7 8 9 0; do
  cell=$decor_tmp/wheel_${#wheel_cells[@]}.png
  convert -size 60x80 xc:'#E8E0C8' -fill none -stroke '#2A1C10' -strokewidth 3 -draw 'rectangle 1,1 58,78' \
    -stroke none -fill '#1E1410' -font "$font" -pointsize 44 -gravity center -annotate +0+0 "$digit" "$cell"
  wheel_cells+=("$cell")
done
convert "${wheel_cells[@]}" +append -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/cash_wheel.png"
lever_cell() {
  convert -size 60x120 xc:none -fill '#2A2A2A' -draw 'rectangle 26,10 34,110' \
    -fill '#C03028' -stroke '#5A1410' -strokewidth 2 -draw "circle 30,$1 30,$(($1 + 16))" "$2"
}
lever_cell 22 "$decor_tmp/lever_up.png"
lever_cell 98 "$decor_tmp/lever_down.png"
convert "$decor_tmp/lever_up.png" "$decor_tmp/lever_down.png" "$decor_tmp/lever_up.png" +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/cash_lever.png"
# The keeper's note: a small parchment with lines of writing on the chest,
# and the sheet read close (the form "note", a button: four equal cells).
parchment='#E7D8AF'
scribble=()
for y in 14 24 34 44 54 64; do scribble+=(-draw "line 10,$y $((y % 20 == 4 ? 40 : 54)),$y"); done
convert -size 64x80 xc:"$parchment" -fill none -stroke '#8A6A30' -strokewidth 2 -draw 'rectangle 1,1 62,78' \
  -stroke '#3A2418' -strokewidth 2 "${scribble[@]}" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_note.png"
convert -size 400x280 xc:"$parchment" -fill none -stroke '#8A6A30' -strokewidth 4 -draw 'rectangle 6,6 393,273' \
  -stroke '#B89A60' -strokewidth 2 -draw 'line 40,60 360,60' -draw 'line 40,230 360,230' \
  -depth 8 -strip "$decor_tmp/note_sheet.png"
convert \( "$decor_tmp/note_sheet.png" "$decor_tmp/note_sheet.png" +append \) \
  \( "$decor_tmp/note_sheet.png" "$decor_tmp/note_sheet.png" +append \) -append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/note_sheet.png"
# The study's decor. The lamp on the desk and the soft light round its shade.
convert -size 80x160 xc:none -fill '#3A2A1E' -draw 'rectangle 22,146 58,158' -draw 'rectangle 37,70 43,148' \
  -fill '#D9B060' -stroke '#8A6A30' -draw 'polygon 14,72 66,72 52,20 28,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_lamp.png"
convert -size 260x260 radial-gradient:'rgba(255,214,120,0.85)-rgba(255,190,80,0)' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/lamp_light.png"
# The owl: cells of 96 by 120, four to a row. Its face is shifted by $2
# pixels (looking aside); $3 is open, half or shut.
owl_cell() {
  local file=$1 dx=$2 eyes=$3
  local lx=$((34 + dx)) rx=$((62 + dx)) bx=$((48 + dx))
  local draw=(-fill '#7A5A3A' -draw 'ellipse 48,70 36,46 0,360' -draw 'polygon 16,34 26,8 38,30'
    -draw 'polygon 58,30 70,8 80,34' -fill '#A98258' -draw 'ellipse 48,84 22,28 0,360'
    -fill '#F2E6C8' -draw "circle $lx,48 $((lx + 11)),48" -draw "circle $rx,48 $((rx + 11)),48")
  case $eyes in
    open) draw+=(-fill '#1E1410' -draw "circle $lx,48 $((lx + 5)),48" -draw "circle $rx,48 $((rx + 5)),48") ;;
    half) draw+=(-fill '#1E1410' -draw "circle $lx,50 $((lx + 4)),50" -draw "circle $rx,50 $((rx + 4)),50"
      -fill '#7A5A3A' -draw "rectangle $((lx - 11)),36 $((lx + 11)),47" -draw "rectangle $((rx - 11)),36 $((rx + 11)),47") ;;
    shut) draw+=(-fill '#7A5A3A' -draw "circle $lx,48 $((lx + 11)),48" -draw "circle $rx,48 $((rx + 11)),48"
      -stroke '#1E1410' -strokewidth 2 -draw "line $((lx - 8)),49 $((lx + 8)),49" -draw "line $((rx - 8)),49 $((rx + 8)),49"
      -stroke none) ;;
  esac
  draw+=(-fill '#D9A040' -draw "polygon $((bx - 5)),58 $((bx + 5)),58 $bx,68")
  convert -size 96x120 xc:none "${draw[@]}" "PNG32:$file"
}
cell=0
for spec in 0:open 0:shut 0:half 0:open -8:open -8:half 8:open 0:open; do
  owl_cell "$decor_tmp/owl_$cell.png" "${spec%%:*}" "${spec#*:}"
  cell=$((cell + 1))
done
convert \( "$decor_tmp"/owl_{0,1,2,3}.png +append \) \( "$decor_tmp"/owl_{4,5,6,7}.png +append \) -append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_owl.png"
# A bird: cells of 72 by 60 in one row (sitting, pecking, wings up, sitting).
bird_cell() {
  local file=$1 colour=$2 pose=$3 head=22 wing=(-draw 'ellipse 34,38 14,8 0,360')
  [[ $pose == peck ]] && head=32
  [[ $pose == wings ]] && wing=(-draw 'polygon 26,34 46,34 40,8')
  convert -size 72x60 xc:none -fill "$colour" -draw 'ellipse 32,40 20,13 0,360' -draw "circle 50,$head 50,$((head + 9))" \
    -draw 'polygon 12,38 2,30 4,46' -fill '#F2E6C8' "${wing[@]}" -fill '#1E1410' -draw "circle 53,$((head - 2)) 53,$head" \
    -fill '#D9A040' -draw "polygon 58,$((head - 2)) 68,$((head + 1)) 58,$((head + 4))" "PNG32:$file"
}
for bird in a:'#C0603A' b:'#5A7AB0'; do
  name=${bird%%:*}
  cell=0
  for pose in sit peck wings sit; do
    bird_cell "$decor_tmp/bird_$cell.png" "${bird#*:}" "$pose"
    cell=$((cell + 1))
  done
  convert "$decor_tmp"/bird_{0,1,2,3}.png +append \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_bird_$name.png"
done
# The hall's cups close-up: a tent's striped cloth over a table, a brass cup
# standing upside down, the red ball, the keeper's bowl and the marble (the
# ball's twin) that appears in it, and the cups on the hall's shelf.
convert -size 800x500 xc:'#5A2A30' -fill '#6E3840' \
  -draw 'rectangle 0,0 99,299' -draw 'rectangle 200,0 299,299' -draw 'rectangle 400,0 499,299' \
  -draw 'rectangle 600,0 699,299' -fill '#7A5230' -draw 'rectangle 0,300 799,499' \
  -fill '#5A3A22' -draw 'rectangle 0,300 799,312' -shave 4x4 -bordercolor '#1E1410' -border 4 \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/cups_table.png"
convert -size 120x140 xc:none -fill '#C09A50' -stroke '#5A3A0A' -strokewidth 4 \
  -draw 'polygon 14,128 106,128 90,16 30,16' -draw 'roundrectangle 6,122 114,136 6,6' \
  -stroke '#F0D890' -strokewidth 3 -draw 'line 40,26 30,116' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/cups_cup.png"
for ball in cups_ball:44 cups_marble:32; do
  size=${ball##*:}
  convert -size "${size}x${size}" xc:none -fill '#D02828' -draw "circle $((size / 2)),$((size / 2)) $((size / 2)),2" \
    -fill '#FFB0A0' -draw "circle $((size / 3)),$((size / 3)) $((size / 3)),$((size / 3 - 3))" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/${ball%%:*}.png"
done
convert -size 160x60 xc:none -fill '#8A8F9C' -stroke '#3A3F4A' -strokewidth 3 -draw 'ellipse 80,22 76,18 0,360' \
  -draw 'polygon 20,26 140,26 110,56 50,56' -fill '#3A3F4A' -draw 'ellipse 80,22 64,10 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/cups_bowl.png"
picture hall_cups 140x100 '#7A5230' Cups
# The flower box's close-up: the bed (the background) and four flowers, each
# a closed bud in the dark and open and glowing when lit; the study's flower
# box, the same box in bloom, and its stained glass, whose panes show the
# order in which the flowers are lit: rose, bell, lyli, sunflower.
picture flowers_bed 800x500 '#2A3322' ''
flower() {
  local name=$1 label=$2 dark=$3 lit=$4 stem=(-fill '#2F5A2A' -draw 'rectangle 57,80 63,150' -draw 'ellipse 44,120 14,6 0,360')
  convert -size 120x180 xc:none "${stem[@]}" -fill "$dark" -draw 'ellipse 60,56 18,26 0,360' \
    -fill '#F2E6C8' -font "$font" -pointsize 16 -gravity south -annotate +0+2 "$label" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/flower_$name.png"
  convert -size 120x180 xc:none -fill 'rgba(255,236,170,0.8)' -draw 'circle 60,56 60,6' -channel A -blur 0x10 +channel \
    "${stem[@]}" -fill "$lit" \
    -draw 'circle 60,56 60,18' -fill '#F8E890' -draw 'circle 60,56 60,44' \
    -fill '#F2E6C8' -font "$font" -pointsize 16 -gravity south -annotate +0+2 "$label" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/flower_${name}_light.png"
}
flower rose Rose '#4A2228' '#D83848'
flower bell Bell '#22304A' '#4A7AE0'
flower lyli Lily '#46464C' '#F4F4F8'
flower sunflower Sunflower '#4A3E1C' '#F0C020'
picture room_flower_box 140x60 '#6A4A2A' 'Flowers'
convert -size 140x60 xc:'#6A4A2A' -shave 4x4 -bordercolor '#1E1410' -border 4 \
  -fill '#D83848' -draw 'circle 28,18 28,6' -fill '#4A7AE0' -draw 'circle 56,18 56,6' \
  -fill '#F4F4F8' -draw 'circle 84,18 84,6' -fill '#F0C020' -draw 'circle 112,18 112,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_flower_bloom.png"
convert -size 100x150 xc:'#1E1410' -fill '#D83848' -draw 'rectangle 10,10 89,39' \
  -fill '#4A7AE0' -draw 'rectangle 10,44 89,73' -fill '#F4F4F8' -draw 'rectangle 10,78 89,107' \
  -fill '#F0C020' -draw 'rectangle 10,112 89,139' -fill '#1E1410' -font "$font" -pointsize 18 -gravity center \
  -annotate +0-50 1 -annotate +0-16 2 -annotate +0+18 3 -annotate +0+51 4 \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_glass.png"
# The hall's dice cup, the drawer it opens, and its close-up: a green felt
# tray and the six faces of an ivory die (pips on a 3 by 3 grid).
picture hall_dice_cup 120x100 '#7A4E2E' 'Dice cup'
picture hall_dice_drawer 120x40 '#C9A45C' 'Open'
picture dice_tray 600x360 '#2E5A3A' ''
die_face() {
  local n=$1 pips=$2 draw=() p
  for p in $pips; do
    local x=$((25 * ${p%,*})) y=$((25 * ${p#*,}))
    draw+=(-draw "circle $x,$y $((x + 8)),$y")
  done
  convert -size 100x100 xc:none -fill '#F4EEDC' -stroke '#8A7A5A' -strokewidth 4 -draw 'roundrectangle 2,2 97,97 12,12' \
    -stroke none -fill '#1E1410' "${draw[@]}" -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/die_face_$n.png"
}
die_face 1 '2,2'
die_face 2 '1,1 3,3'
die_face 3 '1,1 2,2 3,3'
die_face 4 '1,1 3,1 1,3 3,3'
die_face 5 '1,1 3,1 2,2 1,3 3,3'
die_face 6 '1,1 3,1 1,2 3,2 1,3 3,3'
# The animal tiles minigame: a picture of three animals, one a row (a fish,
# a bird, a cat), cut into nine 136 by 136 tiles; the knob of a block (a
# round brass button with a turning arrow) and the glow of a lit tile (a
# clear cell, then a gold frame).
animal_row() {
  local fill=$1 body=$2 label=$3 file=$4
  convert -size 408x136 xc:"$fill" -fill "$body" -draw "$5" \
    -fill '#1E1410' -font "$font" -pointsize 28 -gravity south -annotate +0+8 "$label" "$file"
}
animal_row '#2E5E7E' '#E8A040' Fish "$decor_tmp/animal_0.png" 'ellipse 200,60 130,40 0,360 polygon 330,60 400,20 400,100 circle 110,50 110,44'
animal_row '#7EA8D0' '#C04030' Bird "$decor_tmp/animal_1.png" 'ellipse 204,64 90,36 0,360 circle 310,44 310,14 polygon 336,44 370,50 336,56 polygon 150,50 60,10 110,70'
animal_row '#6A8A4A' '#B07840' Cat "$decor_tmp/animal_2.png" 'ellipse 190,72 110,40 0,360 circle 320,56 320,24 polygon 300,34 306,6 318,28 polygon 326,28 338,6 342,34 polygon 80,64 20,20 30,14 88,56'
convert "$decor_tmp/animal_0.png" "$decor_tmp/animal_1.png" "$decor_tmp/animal_2.png" -append "$decor_tmp/animals.png"
for row in 0 1 2; do
  for column in 0 1 2; do
    convert "$decor_tmp/animals.png" -crop "136x136+$((136 * column))+$((136 * row))" +repage \
      -fill none -stroke '#1E1410' -strokewidth 2 -draw 'rectangle 1,1 134,134' \
      -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/animal_tile_${row}_${column}.png"
  done
done
convert -size 56x56 xc:none -fill '#C8A050' -stroke '#5A3A10' -strokewidth 3 -draw 'circle 28,28 28,4' \
  -fill none -stroke '#3A2410' -strokewidth 4 -draw 'arc 14,14 42,42 200,500' \
  -fill '#3A2410' -stroke none -draw 'polygon 14,22 6,34 22,34' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/animal_button.png"
convert -size 136x136 xc:none \( -size 136x136 xc:none -fill none -stroke '#F6D040' -strokewidth 8 \
  -draw 'rectangle 4,4 131,131' \) +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/animal_glow.png"
# The vertebrae minigame: seven bone-white vertebrae, each with its number,
# and the blue glow of the selected one (a clear cell, then the glow).
for n in 1 2 3 4 5 6 7; do
  convert -size 80x120 xc:none -fill '#E8DCC0' -stroke '#6A5A40' -strokewidth 3 \
    -draw 'roundrectangle 14,24 66,96 14,14' -draw 'polygon 2,52 14,44 14,76 2,68' -draw 'polygon 78,52 66,44 66,76 78,68' \
    -draw 'roundrectangle 30,4 50,28 6,6' -draw 'roundrectangle 30,92 50,116 6,6' \
    -stroke none -fill '#4A3A28' -font "$font" -pointsize 30 -gravity center -annotate +0+0 "$n" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/vertebra_$n.png"
done
convert -size 92x132 xc:none \( -size 92x132 xc:none -fill none -stroke '#60C0FF' -strokewidth 6 \
  -draw 'roundrectangle 3,3 88,128 16,16' \) +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/vertebra_glow.png"
# The masks minigame: a stone place of the board, its gold selection frame,
# and five masks of their own colours and shapes, eyes shut, then open.
picture mask_place 100x100 '#4A4038' ''
convert -size 104x104 xc:none \( -size 104x104 xc:none -fill none -stroke '#F6D040' -strokewidth 6 \
  -draw 'rectangle 3,3 100,100' \) +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/mask_light.png"
mask_face() {
  local kind=$1 fill=$2 shape=$3
  convert -size 84x84 xc:none -fill "$fill" -stroke '#2A1C10' -strokewidth 3 -draw "$shape" \
    -stroke '#2A1C10' -strokewidth 4 -draw 'line 22,36 34,36' -draw 'line 50,36 62,36' -draw 'line 32,62 52,62' \
    "$decor_tmp/mask_shut.png"
  convert -size 84x84 xc:none -fill "$fill" -stroke '#2A1C10' -strokewidth 3 -draw "$shape" \
    -fill '#FFFFFF' -draw 'circle 28,36 28,28' -draw 'circle 56,36 56,28' \
    -fill '#1E1410' -stroke none -draw 'circle 28,36 28,32' -draw 'circle 56,36 56,32' \
    -stroke '#2A1C10' -strokewidth 4 -fill none -draw 'arc 30,54 54,70 20,160' \
    "$decor_tmp/mask_open.png"
  convert "$decor_tmp/mask_shut.png" "$decor_tmp/mask_open.png" +append \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/mask_$kind.png"
}
mask_face 1 '#C04030' 'ellipse 42,44 36,38 0,360'
mask_face 2 '#3A70C0' 'roundrectangle 6,6 78,80 18,18'
mask_face 3 '#40A050' 'polygon 42,2 80,30 70,80 14,80 4,30'
mask_face 4 '#E0B040' 'circle 42,42 42,4'
mask_face 5 '#9050B0' 'polygon 6,8 78,8 72,60 42,82 12,60'
# The row swapping minigame: brass plates engraved with needles ("x") and
# rings ("o"), plain, selected (gold) and candidates (blue); a green lamp
# (lit, then dark) and the lever (up, then pulled down).
for code in x o xo ox; do
  for look in plain:'#8A6A3A' light:'#E8C050' cand:'#6A9AD0'; do
    name=${look%%:*}
    fill=${look#*:}
    draw=()
    case $code in
      x) draw=(-draw 'line 30,30 66,66' -draw 'line 66,30 30,66') ;;
      o) draw=(-draw 'circle 48,48 48,30') ;;
      xo) draw=(-draw 'line 14,34 42,62' -draw 'line 42,34 14,62' -draw 'circle 68,48 68,34') ;;
      ox) draw=(-draw 'circle 28,48 28,34' -draw 'line 54,34 82,62' -draw 'line 82,34 54,62') ;;
    esac
    convert -size 96x96 xc:"$fill" -fill none -stroke '#2A1C10' -strokewidth 3 -draw 'rectangle 1,1 94,94' \
      -strokewidth 6 "${draw[@]}" \
      -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/needle_${code}_$name.png"
  done
done
convert -size 32x32 xc:none -fill '#40E060' -stroke '#1E5A20' -strokewidth 2 -draw 'circle 16,16 16,3' \
  \( -size 32x32 xc:none -fill '#2A3A2A' -stroke '#1E1E1E' -strokewidth 2 -draw 'circle 16,16 16,3' \) +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/needle_mark.png"
lever_cell 22 "$decor_tmp/needle_up.png"
lever_cell 98 "$decor_tmp/needle_down.png"
convert "$decor_tmp/needle_up.png" "$decor_tmp/needle_down.png" +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/needle_lever.png"
# The fire truck minigame: the road map drawn from the game's own layout
# (roads and nodes by minigame_scenes.py), flames, hydrants, the red truck,
# the water gauge, the arrows and the restart button.
mapfile -t fire_roads < <(python3 "$root/tools/demo_content/minigame_scenes.py" fire-roads -)
convert -size 520x280 xc:'#2E4A2A' -fill '#8A8478' "${fire_roads[@]}" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/fire_map.png"
convert -size 30x30 xc:none -fill '#F06018' -draw 'circle 15,15 15,2' -fill '#FFD040' -draw 'circle 15,18 15,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/fire_flame.png"
convert -size 24x24 xc:none -fill '#3070E0' -draw 'roundrectangle 4,2 19,21 4,4' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/fire_hydrant.png"
convert -size 28x28 xc:'#D02020' -fill '#F0F0F0' -draw 'rectangle 6,4 21,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/fire_truck.png"
picture fire_water 120x28 '#4090E0' 'Water'
for arrow in up:Up down:Down left:Left right:Right; do
  picture "fire_arrow_${arrow%%:*}" 70x50 '#C9A45C' "${arrow#*:}" 20 '#2A1A0C'
done
picture fire_restart 120x40 '#7A3030' 'Restart'
# The ball box: a dark box, a ring's bronze disc, the white ball, the claw
# and the basket.
picture box_back 600x600 '#2A2430' ''
# A ring: its three pieces drawn from the outlines the physics uses (ring 1:
# two wide arcs and the ledge, its centre at 110,110 of the picture; the
# others' centres at 50,50).
mapfile -t ring_pieces < <(python3 "$root/tools/demo_content/minigame_scenes.py" ring-picture 2)
convert -size 100x100 xc:none -fill '#B08040' "${ring_pieces[@]}" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/box_ring.png"
mapfile -t ring_pieces < <(python3 "$root/tools/demo_content/minigame_scenes.py" ring-picture 1)
convert -size 310x220 xc:none -fill '#B08040' "${ring_pieces[@]}" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/box_ring_ledge.png"
convert -size 30x30 xc:none -fill '#F4F4F4' -draw 'circle 15,15 15,1' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/box_ball.png"
picture box_chela 60x60 '#8A8F9C' 'Claw'
picture box_end 280x50 '#5A4A30' 'Basket'
# The two minigames' scenes on these pictures.
scenes=$root/data/demo/data/scenes
python3 "$root/tools/demo_content/minigame_scenes.py" fire "$scenes/l5_1_minigames_fire.rscene" --model rooms \
  --id l5_1_minigames_fire
python3 "$root/tools/demo_content/minigame_scenes.py" box "$scenes/l1_4_minigames_box.rscene" --model rooms \
  --id l1_4_minigames_box
# The keeper's medal board: in the study the board on the wall, plain and
# lit (its three medals shining); its close-up: the board (the background),
# a round place on it, a tray and the three medals, gold, silver and bronze.
picture room_medal_board 160x110 '#4E3524' 'Medals'
convert -size 160x110 xc:'#4E3524' -shave 4x4 -bordercolor '#1E1410' -border 4 \
  -fill 'rgba(255,236,170,0.5)' -draw 'circle 36,56 36,24' -draw 'circle 80,56 80,24' -draw 'circle 124,56 124,24' \
  -fill '#E0C050' -draw 'circle 36,56 36,38' -fill '#C8C8D0' -draw 'circle 80,56 80,38' \
  -fill '#C07840' -draw 'circle 124,56 124,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/room_medal_board_lit.png"
convert -size 800x500 xc:'#3A2818' -fill '#4E3524' -draw 'rectangle 40,40 759,459' \
  -fill '#F2E6C8' -font "$font" -pointsize 28 -gravity north -annotate +0+56 "The keeper's medals" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/board_back.png"
convert -size 100x100 xc:none -fill '#241810' -stroke '#C9A45C' -strokewidth 4 -draw 'circle 50,50 50,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/board_place.png"
picture board_tray 100x100 '#2A1C10' ''
for medal in 1:'#E0C050' 2:'#C8C8D0' 3:'#C07840'; do
  n=${medal%%:*}
  convert -size 80x80 xc:none -fill "${medal#*:}" -stroke '#3A2410' -strokewidth 3 -draw 'circle 40,40 40,4' \
    -stroke none -fill '#3A2410' -font "$font" -pointsize 32 -gravity center -annotate +0+0 "$n" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/board_medal_$n.png"
done
# The colouring minigames: the canvas (six outlined tiles, each named by the
# colour it wants), a white tile the paint tints, six pencils and their
# shadow, the eraser and its shadow, the error sign (a clear cell, then a red cross) and the
# code the finish reveals (a clear cell, then the code).
coloring_tiles=()
for tile in 90,90,Green 240,90,Blue 390,90,Brown 90,230,Yellow 240,230,Purple 390,230,'Light green'; do
  IFS=, read -r x y label <<<"$tile"
  coloring_tiles+=(-stroke '#6A5A40' -strokewidth 3 -fill none -draw "roundrectangle $((x - 65)),$((y - 65)) $((x + 65)),$((y + 65)) 10,10"
    -stroke none -fill '#4A3A28' -draw "text $((x - 60)),$((y - 44)) '$label'")
done
convert -size 480x320 xc:'#F2E6C8' -font "$font" -pointsize 14 "${coloring_tiles[@]}" \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_canvas.png"
convert -size 120x96 xc:none -fill '#FFFFFF' -draw 'roundrectangle 0,0 119,95 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_area.png"
for pencil in green:'#20A040' blue:'#3060D0' brown:'#8A5A2A' yellow:'#F0D030' purple:'#8040B0' light_green:'#90E070'; do
  convert -size 140x36 xc:none -fill "${pencil#*:}" -stroke '#2A1C10' -strokewidth 2 -draw 'rectangle 30,4 137,31' \
    -fill '#E8C890' -draw 'polygon 30,4 30,31 4,18' -fill "${pencil#*:}" -stroke none -draw 'polygon 12,14 12,22 4,18' \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_pencil_${pencil%%:*}.png"
done
convert -size 140x36 xc:none -fill 'rgba(0,0,0,0.4)' -draw 'rectangle 30,4 137,31' -draw 'polygon 30,4 30,31 4,18' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_pencil_shadow.png"
convert -size 100x40 xc:'rgba(0,0,0,0.4)' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_eraser_shadow.png"
picture coloring_eraser 100x40 '#E89AA8' 'Eraser' 20 '#4A1420'
convert -size 48x48 xc:none \( -size 48x48 xc:none -stroke '#D02020' -strokewidth 8 -draw 'line 8,8 40,40' \
  -draw 'line 40,8 8,40' \) +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_error.png"
convert -size 300x120 xc:none \( -size 300x120 xc:'#3A2818' -fill '#F6D040' -font "$font" -pointsize 64 \
  -gravity center -annotate +0+0 '4 1 7' \) +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/coloring_code.png"
# The board minigames (tools/demo_content/board_scenes.py writes their scenes
# and the bride grid's layout). The plates: the board with its paths, the
# gold ring of a free neighbour (a clear cell first), the clown and the doll,
# and their glow (clear, gold, red).
png() { echo -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/$1.png"; }
mapfile -t board_draw < <(python3 "$root/tools/demo_content/board_scenes.py" wire-picture -)
convert -size 800x500 xc:'#2E2A3A' "${board_draw[@]}" $(png wire_board)
convert -size 128x64 xc:none -fill none -stroke '#F6D040' -strokewidth 5 -draw 'circle 96,32 96,6' $(png wire_light)
convert -size 48x48 xc:none -fill '#D04040' -stroke '#F2E6C8' -strokewidth 2 -draw 'circle 24,24 24,3' \
  -fill '#F2E6C8' -stroke none -font "$font" -pointsize 22 -gravity center -annotate +0+0 C $(png wire_clown)
convert -size 48x48 xc:none -fill '#4060C0' -stroke '#F2E6C8' -strokewidth 2 -draw 'circle 24,24 24,3' \
  -fill '#F2E6C8' -stroke none -font "$font" -pointsize 22 -gravity center -annotate +0+0 D $(png wire_doll)
convert -size 180x60 xc:none -fill none -strokewidth 5 -stroke '#F6D040' -draw 'circle 90,30 90,4' \
  -stroke '#FF3020' -draw 'circle 150,30 150,4' $(png wire_glow)
# The balls: three glass tubes and the free place's cup, the lever (up,
# pulled, up) and the four balls.
convert -size 800x500 xc:'#20303A' -fill '#34505E' -stroke '#A0C0D0' -strokewidth 3 \
  -draw 'roundrectangle 218,60 282,300 20,20' -draw 'roundrectangle 368,60 432,300 20,20' \
  -draw 'roundrectangle 518,60 582,300 20,20' -fill '#4A3A28' -draw 'circle 680,390 680,352' $(png balls_board)
convert -size 180x120 xc:none -fill '#8A8F9C' -stroke '#2A2A30' -strokewidth 3 \
  -draw 'rectangle 24,10 36,110' -draw 'circle 30,14 30,2' -draw 'rectangle 84,10 96,110' -draw 'circle 90,106 90,94' \
  -draw 'rectangle 144,10 156,110' -draw 'circle 150,14 150,2' $(png ball_lever)
for ball in blue:#3060D0 red:#D03030 gold:#E0B030 black:#202020; do
  convert -size 48x48 xc:none -fill "${ball#*:}" -stroke '#F2E6C8' -strokewidth 2 -draw 'circle 24,24 24,3' \
    $(png "ball_${ball%%:*}")
done
# The bride grid: the board with its cells, the hidden anchor cell, the
# bride and the fiance, her selection ring, a move target, the guard facing
# each quarter in turn (a bright dot in that quarter of its disc: up right,
# down right, down left, up left, up right), the reset button, a goal's ring
# then heart, and the final words.
mapfile -t board_draw < <(python3 "$root/tools/demo_content/board_scenes.py" bridal-picture -)
convert -size 440x320 xc:'#2A2420' "${board_draw[@]}" $(png bridal_board)
picture bridal_cell 56x56 '#6A5A4A' ''
convert -size 44x44 xc:none -fill '#F8F8F0' -stroke '#2A1C10' -strokewidth 2 -draw 'circle 22,22 22,2' \
  -fill '#2A1C10' -stroke none -font "$font" -pointsize 20 -gravity center -annotate +0+0 B $(png bridal_bride)
convert -size 44x44 xc:none -fill '#203A80' -stroke '#F2E6C8' -strokewidth 2 -draw 'circle 22,22 22,2' \
  -fill '#F2E6C8' -stroke none -font "$font" -pointsize 20 -gravity center -annotate +0+0 F $(png bridal_fiance)
convert -size 56x56 xc:none -fill none -stroke '#F6D040' -strokewidth 4 -draw 'circle 28,28 28,3' $(png bridal_ring)
convert -size 52x52 xc:'#40C06080' $(png bridal_target)
convert -size 260x52 xc:none -fill '#5A1A1A' -stroke '#200808' -strokewidth 2 \
  -draw 'circle 26,26 26,4' -draw 'circle 78,26 78,4' -draw 'circle 130,26 130,4' -draw 'circle 182,26 182,4' \
  -draw 'circle 234,26 234,4' -fill '#FF5030' -stroke none \
  -draw 'circle 36,16 36,10' -draw 'circle 88,36 88,30' -draw 'circle 120,36 120,30' -draw 'circle 172,16 172,10' \
  -draw 'circle 244,16 244,10' $(png bridal_guard)
picture bridal_reset 120x44 '#5A3A22' Reset
convert -size 120x60 xc:none -fill none -stroke '#8A7A5A' -strokewidth 4 -draw 'circle 30,30 30,6' \
  -fill '#E04060' -stroke '#F6D040' -draw 'circle 90,30 90,6' $(png bridal_goal)
convert -size 240x40 xc:none \( -size 240x40 xc:none -fill '#F6D040' -font "$font" -pointsize 22 -gravity center \
  -annotate +0+0 'Together at last' \) +append $(png bridal_final)
boards="$root/tools/demo_content/board_scenes.py"
python3 "$boards" wire "$scenes/ce_l1_3_minigame_wire.rscene" --model rooms
python3 "$boards" balls "$scenes/ce_l3_2_minigames_balls.rscene" --model rooms
python3 "$boards" bridal "$scenes/l9_2_minigames_bridal.rscene" --model rooms
python3 "$boards" bridal-layout "$scenes/l9_2_minigames_bridal.xml"
# The rotating disks minigame: a brass disk with a toothed rim and its red
# mark at the top (angle 0).
teeth=()
for k in $(seq 0 11); do
  teeth+=(-draw "$(python3 -c "import math
a = math.pi * 2 * $k / 12
print('circle %.1f,%.1f %.1f,%.1f' % (80 + 70 * math.sin(a), 80 - 70 * math.cos(a), 80 + 70 * math.sin(a), 80 - 70 * math.cos(a) - 9))")")
done
convert -size 160x160 xc:none -fill '#6A4E26' "${teeth[@]}" -draw 'circle 80,80 80,12' \
  -fill '#B89048' -draw 'circle 80,80 80,20' -fill '#6A4E26' -draw 'circle 80,80 80,68' \
  -fill '#E03A28' -draw 'polygon 80,10 66,40 94,40' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/fangs_disk.png"
# The caskets minigame: a numbered casket, shut, then open with its clown
# (a white face, a red nose and a hat of the casket's own colour).
casket_hats=('#D04040' '#40A0D0' '#E0B030' '#60B050' '#B060C0' '#E07030' '#30B0A0' '#C0C0C0')
for n in 1 2 3 4 5 6 7 8; do
  convert -size 90x110 xc:'#7A4A2A' -fill '#5A321A' -draw 'rectangle 0,0 89,26' \
    -fill '#D8B060' -draw 'rectangle 40,22 50,34' -fill '#F2E6C8' -font "$font" -pointsize 30 \
    -gravity center -annotate +0+14 "$n" "$decor_tmp/casket_shut.png"
  convert -size 90x110 xc:'#2A1A10' -fill '#7A4A2A' -draw 'rectangle 0,60 89,109' \
    -fill '#F4F0E8' -draw 'circle 45,48 45,24' -fill "${casket_hats[$((n - 1))]}" -draw 'polygon 25,30 65,30 45,2' \
    -fill '#E02828' -draw 'circle 45,50 45,43' -fill '#1E1410' -draw 'circle 36,40 36,37' -draw 'circle 54,40 54,37' \
    "$decor_tmp/casket_open.png"
  convert "$decor_tmp/casket_shut.png" "$decor_tmp/casket_open.png" +append \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/caskets_casket_$n.png"
done
# The switches and wires minigame: a switch with its lever down, then up
# and green; a cable and a lamp dark and lit; a bolt; the gauge with its
# four marks and its red pointer.
convert -size 60x90 xc:'#4A4A52' -fill '#2A2A30' -draw 'rectangle 24,45 36,80' -fill '#9A9AA4' -draw 'circle 30,80 30,72' \
  "$decor_tmp/switch_off.png"
convert -size 60x90 xc:'#4A4A52' -fill '#3AA050' -draw 'rectangle 24,10 36,45' -fill '#7AE090' -draw 'circle 30,10 30,2' \
  "$decor_tmp/switch_on.png"
convert "$decor_tmp/switch_off.png" "$decor_tmp/switch_on.png" +append \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_switch.png"
convert -size 20x160 xc:'#3A3430' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_cable.png"
convert -size 20x160 xc:'#F0B030' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_cable_lit.png"
convert -size 50x50 xc:none -fill '#5A5040' -draw 'circle 25,25 25,2' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_lamp.png"
convert -size 50x50 xc:none -fill '#FFE060' -draw 'circle 25,25 25,2' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_lamp_lit.png"
convert -size 60x120 xc:none -fill '#F8F070' -draw 'polygon 34,0 8,64 28,64 18,119 54,48 34,48 48,0' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_bolt.png"
convert -size 260x60 xc:'#2E2A26' -fill '#D8CCA8' -draw 'rectangle 38,6 42,24' -draw 'rectangle 98,6 102,24' \
  -draw 'rectangle 158,6 162,24' -draw 'rectangle 218,6 222,24' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_gauge.png"
convert -size 16x40 xc:none -fill '#E03A28' -draw 'polygon 8,0 0,39 15,39' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/wire_pointer.png"
# The differences minigame: a day (a house, a tree, grass) and a night (the
# moon over the sea), and the things only the right-hand copy holds.
convert -size 380x280 xc:'#8EC5E8' -fill '#5A9A48' -draw 'rectangle 0,190 379,279' \
  -fill '#9C6B4E' -draw 'rectangle 200,120 300,200' -fill '#B0302A' -draw 'polygon 190,120 310,120 250,70' \
  -fill '#6A4A2A' -draw 'rectangle 84,130 100,200' -fill '#3E7A34' -draw 'circle 92,110 92,60' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_day.png"
convert -size 380x280 xc:'#1C2448' -fill '#24508A' -draw 'rectangle 0,180 379,279' \
  -fill '#F2ECC8' -draw 'circle 80,70 80,40' -fill '#1C2448' -draw 'circle 94,62 94,36' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_night.png"
convert -size 50x50 xc:none -fill '#F8D030' -draw 'circle 25,25 25,3' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_sun.png"
convert -size 36x36 xc:none -fill '#D82020' -draw 'circle 18,20 18,4' -fill '#3E7A34' -draw 'rectangle 17,0 20,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_apple.png"
convert -size 40x40 xc:'#F8E8A0' -fill '#6A4A2A' -draw 'rectangle 18,0 21,39' -draw 'rectangle 0,18 39,21' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_window.png"
convert -size 40x40 xc:none -fill '#F8F0A0' -draw 'polygon 20,0 25,14 40,15 28,24 32,39 20,30 8,39 12,24 0,15 15,14' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_star.png"
convert -size 70x40 xc:none -fill '#D8CCA8' -draw 'polygon 34,0 34,24 10,24' -fill '#7A4A2A' -draw 'polygon 0,26 69,26 56,39 12,39' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/diff_boat.png"
bash "$root/tools/demo_content/make_demo_drag_minigames.sh"
# The clown story: the dark cover between scenes, a ground for each of the
# five scenes (its title at the top), the characters and the areas a click
# moves the story on with, the third scene's two pictures and its key.
convert -size 1024x768 xc:'#140C08' -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/story_cover.png"
n=1
for ground in '#3A5A3A:The clown'"'"'s show' '#3A4A6A:The clown'"'"'s tricks' '#5A3A5A:The girls and the doors' \
              '#5A4030:The door breaks' '#2A3A4A:The escape'; do
  convert -size 800x500 xc:"${ground%%:*}" -shave 4x4 -bordercolor '#1E1410' -border 4 \
    -fill '#F2E6C8' -font "$font" -pointsize 28 -gravity north -annotate +0+16 "${ground#*:}" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/story_scene_$n.png"
  n=$((n + 1))
done
picture story_clown 100x140 '#C04030' 'Clown'
# The girl, with a small arrow under her name to the way she faces.
picture story_girl 80x120 '#D070A0' 'Girl'
convert "$rooms/story_girl.png" -fill '#F2E6C8' -draw 'polygon 30,84 50,84 50,78 60,88 50,98 50,92 30,92' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/story_girl.png"
convert "$rooms/story_girl.png" -flop -fill '#D070A0' -draw 'rectangle 8,40 71,70' \
  -fill '#F2E6C8' -font "$font" -pointsize 20 -gravity center -annotate +0+0 'Girl' \
  -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/story_girl_left.png"

picture story_man 100x150 '#3A5A8C' 'Man'
for area in box:Box hat:Hat drum:Drum lamp:Lamp bell:Bell door:Door window:Window; do
  picture "story_${area%%:*}" 120x90 '#C9A45C' "${area#*:}"
done
picture story_picture_1 120x90 '#E8C050' 'Picture 1' 16
picture story_picture_2 120x90 '#60A0D0' 'Picture 2' 16
picture story_key 60x30 '#F0D060' 'Key'
