#!/usr/bin/env bash
# Re-makes the start menu, message window and item picture content of
# data/demo: the "menu", "windows", "items" and "rooms" gscenes (written by
# demo_content_writer, compiled here from its source when no build of it is
# given), their textures, drawn with ImageMagick, the windows' sounds, made
# with sox, and the particle effects
# (tools/particle_writer/make_demo_particles.sh).
#   tools/demo_content/make_demo_content.sh [demo_content_writer binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/data/demo/data/ui
items=$root/data/demo/data/items
rooms=$root/data/demo/data/rooms
mkdir -p "$out" "$items" "$rooms"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
writer=${1:-}
if [ -z "$writer" ]; then
  writer=$tmp/demo_content_writer
  c++ -std=c++20 -O1 -I"$root/tools" -I"$root/engine" \
    "$root/tools/demo_content/demo_content_writer.cpp" "$root/tools/gscene_writer/GSceneWriter.cpp" -o "$writer"
fi
"$writer" "$out/menu.gscene" "$out/windows.gscene" "$items/items.gscene" "$rooms/rooms.gscene"
bash "$root/tools/demo_content/make_demo_rooms.sh"
bash "$root/tools/demo_content/make_demo_door.sh"
bash "$root/tools/demo_content/make_demo_cursors.sh"
bash "$root/tools/particle_writer/make_demo_particles.sh"

cd "$out"
font=DejaVu-Sans-Bold
# Every picture 8-bit RGBA, without dates or comments, so that a re-run
# writes the same bytes.
png() { convert "${@:1:$#-1}" -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:${@: -1}"; }

# A 2 by 2 button atlas: normal, over, pushed, disabled; cells of 128 by
# 64, each a rounded body on clear ground (no square shows behind the round
# corners), the face drawn over it by the rest of the arguments.
#   button_cells FILE DRAW...
button_cells() {
  local file=$1 cells=() fill cell
  shift
  for fill in '#3A5A8C' '#5B8FD6' '#233A5C' '#777777'; do
    cell=$tmp/cell_${#cells[@]}.png
    convert -size 128x64 xc:none -fill "$fill" -stroke '#F2F4F7' -strokewidth 2 -draw 'roundrectangle 3,3 124,60 8,8' \
      -stroke none -fill white "$@" "$cell"
    cells+=("$cell")
  done
  convert \( "${cells[0]}" "${cells[1]}" +append \) \( "${cells[2]}" "${cells[3]}" +append \) -append \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$file"
}
# button_atlas LABEL FILE [POINT SIZE]: long labels take a smaller size to
# keep a margin inside the body.
button_atlas() {
  button_cells "$2" -font "$font" -pointsize "${3:-22}" -gravity center -annotate +0+0 "$1"
}
# The start button's atlas ("Play") and the plain body the text buttons sit
# on (corner buttons of the start menu, the players' window).
button_atlas Play button_atlas.png
button_cells button_blank.png
button_atlas Options button_options.png
button_atlas Quit button_quit.png
button_atlas OK button_ok.png
button_atlas Yes button_yes.png
button_atlas No button_no.png
button_atlas Cancel button_cancel.png
button_atlas Scores button_high_score.png
button_atlas Close button_close.png
# The volume buttons' "-" and "+" as bold bars, readable when drawn small.
button_cells button_plus.png -draw 'rectangle 44,26 84,37' -draw 'rectangle 58,12 69,51'
button_cells button_minus.png -draw 'rectangle 44,26 84,37'
button_atlas Support button_support.png
button_atlas About button_about.png
button_atlas Resume button_resume.png
button_atlas Menu button_menu.png
button_atlas Guide button_guide.png
button_atlas Exit button_exit.png
button_atlas Options button_game_options.png
# The bonus section's tabs and the music page's buttons.
button_atlas Walls bonus_tab_wallpapers.png
button_atlas Outtakes bonus_tab_outtakes.png 17
button_atlas Music bonus_tab_music.png
button_atlas Video bonus_tab_video.png
button_atlas Games bonus_tab_minigames.png
button_atlas Art bonus_tab_conceptart.png
button_atlas Play button_play.png
button_atlas Stop button_stop.png
button_atlas Save button_save.png

# The "Banners" checkbox: a 4 by 2 atlas of 128 by 32 cells, in the order of
# the checkbox looks: unchecked normal, over, pressed, checked normal; then
# checked over, checked pressed, unchecked disabled, checked disabled.
check_cell() {
  local fill=$1 checked=$2 file=$3
  local mark=()
  [ "$checked" = 1 ] && mark=(-stroke '#F6E08A' -strokewidth 3 -draw 'polyline 9,16 14,23 24,8')
  convert -size 128x32 xc:none -fill "$fill" -stroke '#F2F4F7' -strokewidth 2 -draw 'roundrectangle 1,1 126,30 6,6' \
    -fill none \
    -draw 'rectangle 6,5 28,27' "${mark[@]}" \
    -stroke none -fill white -font "$font" -pointsize 16 -annotate +38+22 Banners "$file"
}
# check_atlas CELL_FUNCTION FILE: the eight looks drawn by CELL_FUNCTION
# (fill, checked, cell file), four to a row.
check_atlas() {
  local draw=$1 file=$2 cells=() look cell
  for look in '#3A5A8C 0' '#5B8FD6 0' '#233A5C 0' '#3A5A8C 1' '#5B8FD6 1' '#233A5C 1' '#777777 0' '#777777 1'; do
    cell=$tmp/${draw}_${#cells[@]}.png
    "$draw" $look "$cell"
    cells+=("$cell")
  done
  convert \( "${cells[@]:0:4}" +append \) \( "${cells[@]:4:4}" +append \) -append \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$file"
}
check_atlas check_cell check_banners.png

# The options window's checkbox: the same eight looks on 32 by 32 cells,
# without a label (the window writes its own).
box_cell() {
  local fill=$1 checked=$2 file=$3
  local mark=()
  [ "$checked" = 1 ] && mark=(-stroke '#F6E08A' -strokewidth 3 -draw 'polyline 8,16 14,24 25,8')
  convert -size 32x32 xc:none -fill "$fill" -stroke '#F2F4F7' -strokewidth 2 -draw 'roundrectangle 1,1 30,30 6,6' \
    "${mark[@]}" "$file"
}
check_atlas box_cell check_box.png
# The volume sliders: a dark groove with a gold edge, and a gold knob.
png -size 128x16 xc:none -fill '#0B1322' -stroke '#8A6420' -strokewidth 2 -draw 'roundrectangle 1,1 126,14 6,6' \
  slider_track.png
png -size 32x32 xc:none -fill '#E0B848' -stroke '#8A6420' -strokewidth 2 -draw 'roundrectangle 4,1 27,30 5,5' \
  slider_knob.png

# Panel body: deep blue, lighter towards the top, a thin inner line.
png -size 128x128 gradient:'#2B4A78'-'#101C30' \
  -fill none -stroke '#C8A850' -strokewidth 2 -draw 'rectangle 5,5 122,122' \
  -channel A -evaluate set 88% +channel menu_panel_body.png
# Trim: a gold bar with a highlight along its middle.
png -size 16x16 gradient:'#F6E08A'-'#8A6420' \( +clone -flip \) -append -resize 128x16\! menu_panel_trim.png
# Gem: a round red stone with a glint, on transparent ground.
png -size 32x32 xc:none -fill '#5A0A0A' -draw 'circle 16,16 16,2' \
  \( -size 32x32 radial-gradient:'#FF6A5A'-'#90141000' \) -compose over -composite \
  -fill '#FFE0D8' -draw 'circle 11,11 11,9' menu_panel_gem.png
# Focus frame: a soft golden ring around a transparent middle.
png -size 232x92 xc:none -fill none -stroke '#FFD860' -strokewidth 6 -draw 'roundrectangle 10,10 221,81 14,14' \
  -blur 0x3 -stroke '#FFF4C0' -strokewidth 2 -draw 'roundrectangle 10,10 221,81 14,14' \
  -resize 128x64\! menu_focus_glow.png
# The start button's light: a dark cell, then a warm glow around the button.
png \( -size 128x64 xc:none \) \
  \( -size 128x64 xc:none -fill none -stroke '#FFB040' -strokewidth 8 -draw 'roundrectangle 8,8 119,55 12,12' \
     -blur 0x4 -stroke '#FFF0C8' -strokewidth 2 -draw 'roundrectangle 8,8 119,55 12,12' \) \
  +append menu_start_light.png
# Banner: crimson cloth with gold edges and a diamond, a swallow-tail end.
png -size 64x256 xc:'#8C1420' \
  -fill '#B02030' -draw 'rectangle 8,0 55,255' \
  -fill '#E0B848' -draw 'rectangle 0,0 5,255' -draw 'rectangle 58,0 63,255' -draw 'rectangle 0,0 63,10' \
  -draw 'polygon 32,70 50,100 32,130 14,100' -fill '#8C1420' -draw 'polygon 32,84 41,100 32,116 23,100' \
  \( -size 64x256 xc:white -fill black -draw 'polygon 0,256 32,214 64,256' \) \
  -alpha off -compose copy_opacity -composite menu_banner.png
# The start menu's chimney at the right: a column of bricks (mortar lines
# every 12 pixels, the joints of a row between those of the next) under a
# dark cap.
mortar=()
for y in 23 35 47 59 71 83; do mortar+=(-draw "line 0,$y 47,$y"); done
for row in 1 2 3 4 5 6 7; do
  top=$((row * 12)) bottom=$((row * 12 + 11))
  if ((row % 2)); then joints='4 28'; else joints='16 40'; fi
  for x in $joints; do mortar+=(-draw "line $x,$top $x,$bottom"); done
done
png -size 48x96 xc:'#742E0B' -fill '#3A2A22' -draw 'rectangle 0,0 47,11' \
  -stroke '#4A1E08' -strokewidth 1 "${mortar[@]}" menu_chimney.png
# Sparkle: a four-pointed glint, white in the middle.
png \( -size 64x64 radial-gradient:'rgba(255,240,190,0.9)'-'rgba(255,240,190,0)' \) \
  \( -size 64x64 xc:none -fill '#FFFBEA' -draw 'polygon 32,0 35,29 64,32 35,35 32,64 29,35 0,32 29,29' \
     -channel A -blur 0x0.8 +channel \) -compose over -composite menu_sparkle.png

# Message windows: a veil that dims the screen behind them, the window in the
# menu panel's colours with a gold frame, and the edit field's ground.
png -size 16x16 xc:'rgba(0,0,0,0.55)' window_shade.png
# round_window W H FILE: the gradient cut to the frame's rounded outline
# (clear outside it), the gold frame and its fine inner line.
round_window() {
  local w=$1 h=$2
  png -size "${w}x${h}" gradient:'#2B4A78'-'#101C30' \
    \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 2,2 $((w - 3)),$((h - 3)) 11,11" \) \
    -alpha off -compose copy_opacity -composite -compose over \
    -fill none -stroke '#C8A850' -strokewidth 3 -draw "roundrectangle 3,3 $((w - 4)),$((h - 4)) 10,10" \
    -stroke '#F6E08A' -strokewidth 1 -draw "roundrectangle 8,8 $((w - 9)),$((h - 9)) 7,7" "$3"
}
round_window 256 128 window_panel.png
png -size 256x32 xc:'#0B1322' -fill none -stroke '#8A6420' -strokewidth 2 -draw 'rectangle 1,1 254,30' \
  window_field.png
# The developer console: a plain dark-green window with a thin frame, and
# the faint ground of one completion line.
png -size 256x224 gradient:'#1C3A2C'-'#0A1810' \
  -fill none -stroke '#7FBF8F' -strokewidth 2 -draw 'rectangle 1,1 254,222' console_panel.png
png -size 256x20 xc:'rgba(127,191,143,0.18)' console_entry.png
# The tall panel of the high scores, the players and the options: the
# window's colours, without a rule (the windows that want one draw it).
round_window 256 296 scores_panel.png

# The start-up logos, 512 by 256 on clear ground: the studio's owl eye in a
# gold ring over its name, the publisher's crimson diamond over its name.
png -size 512x256 xc:none -fill '#1B2A4E' -stroke '#D8A838' -strokewidth 6 -draw 'circle 256,84 256,20' \
  -stroke none -fill '#F6E08A' -draw 'ellipse 256,84 44,26 0,360' -fill '#1B2A4E' -draw 'circle 256,84 256,66' \
  -fill '#FFFBEA' -draw 'circle 264,76 264,72' \
  -fill '#F2E6C8' -font DejaVu-Serif-Bold -pointsize 40 -gravity south -annotate +0+40 'Droveks Studio' \
  -fill '#C8A850' -font DejaVu-Sans -pointsize 16 -annotate +0+14 'makers of tales' droveks_logo.png
png -size 512x256 xc:none -fill '#8C1420' -stroke '#E0B848' -strokewidth 5 -draw 'polygon 256,14 318,82 256,150 194,82' \
  -stroke none -fill '#E0B848' -font DejaVu-Serif-Bold -pointsize 64 -gravity north -annotate +0+42 'B' \
  -fill '#F2E6C8' -font "$font" -pointsize 34 -gravity south -annotate +0+44 'Brenvo Entertainment' \
  -fill '#C8A850' -font DejaVu-Sans -pointsize 16 -annotate +0+16 'presents' brenvo_logo.png

# The speech bubble: a cream cloud with a tail towards the portrait on its
# left; the heroine's portrait: a face under dark hair in a gold ring; the
# story card: parchment with a brown frame and an ornamental rule near the
# top and the bottom; the card's text stands between them, its continue cue
# under the lower one.
png -size 256x80 xc:none -fill '#FFF6DC' -stroke '#6A4A20' -strokewidth 3 \
  -draw 'roundrectangle 14,4 251,75 18,18' -draw 'polygon 16,30 2,44 16,50' \
  -stroke none -draw 'rectangle 15,32 19,48' bubble_panel.png
png -size 128x128 xc:none -fill '#2A1A10' -draw 'circle 64,64 64,6' \
  -fill '#E8B890' -draw 'ellipse 64,72 30,38 0,360' -fill '#2A1A10' -draw 'ellipse 64,40 36,20 180,360' \
  -fill '#3A2418' -draw 'circle 52,70 52,66' -draw 'circle 76,70 76,66' \
  -fill none -stroke '#A0402A' -strokewidth 3 -draw 'arc 52,84 76,96 20,160' \
  -stroke '#D8B048' -strokewidth 6 -draw 'circle 64,64 64,4' portrait_heroine.png
png -size 256x160 gradient:'#EFE0B8'-'#CDB587' -fill none -stroke '#5A3A18' -strokewidth 4 \
  -draw 'rectangle 4,4 251,155' -strokewidth 1 -draw 'line 56,30 200,30' -draw 'line 56,122 200,122' \
  -fill '#5A3A18' -draw 'polygon 128,27 132,30 128,33 124,30' -draw 'polygon 128,119 132,122 128,125 124,122' \
  story_card.png
# The first minigame's painting: a moonlit lake with a tower, in a gilt frame.
png -size 256x140 gradient:'#1C2A5A'-'#6A7AB0' \
  -fill '#F4E8B0' -draw 'circle 190,36 190,22' \
  -fill '#23402A' -draw 'polygon 0,100 60,70 120,92 180,64 256,96 256,140 0,140' \
  -fill '#3A2A20' -draw 'rectangle 70,44 86,96' -draw 'polygon 66,44 78,28 90,44' \
  -fill '#2A3A6A' -draw 'rectangle 0,112 256,140' \
  -fill none -stroke '#D8A838' -strokewidth 8 -draw 'rectangle 4,4 251,135' \
  -stroke '#6A4A10' -strokewidth 2 -draw 'rectangle 9,9 246,130' minigame_picture.png

# The strategy guide's page pictures, in the minigame painting's frame:
# "guide_desk", "guide_chest", "guide_door", "guide_altar" (one shape each).
# Its chapter pictures are the rooms' wallpapers in small
# (make_demo_bonus.sh).
guide_picture() {
  local name=$1 from=$2 to=$3
  shift 3
  png -size 256x140 gradient:"$from"-"$to" "$@" \
    -fill none -stroke '#D8A838' -strokewidth 8 -draw 'rectangle 4,4 251,135' "guide_$name.png"
}
guide_picture desk '#4A3020' '#A07850' -fill '#6A4020' -draw 'rectangle 48,70 208,96' -draw 'rectangle 60,96 72,124' -draw 'rectangle 184,96 196,124'
guide_picture chest '#3A2A20' '#8A6A40' -fill '#7A4A18' -draw 'rectangle 78,60 178,112' -fill '#D8A838' -draw 'rectangle 120,78 136,94'
guide_picture door '#20283A' '#5A6A8A' -fill '#5A3A1A' -draw 'rectangle 96,28 160,128' -fill '#D8A838' -draw 'circle 148,80 148,75'
guide_picture altar '#1C2A5A' '#6A7AB0' -fill '#B8B0A0' -draw 'rectangle 70,80 186,118' -fill '#F4E8B0' -draw 'circle 100,64 100,56' -draw 'circle 128,60 128,52' -draw 'circle 156,64 156,56'

# Item pictures: a brass key (its larger cursor form drawn at 96 pixels) and
# an old gold coin, on transparent ground.
key_picture() {
  local size=$1 file=$2
  png -size 128x128 xc:none -stroke '#5A3A0A' -strokewidth 4 -fill '#D8A838' \
    -draw 'circle 36,64 36,40' -draw 'rectangle 58,58 118,70' \
    -draw 'rectangle 96,70 104,88' -draw 'rectangle 108,70 116,82' \
    -fill none -stroke '#5A3A0A' -strokewidth 4 -draw 'circle 36,64 36,54' \
    -stroke '#F6E08A' -strokewidth 2 -draw 'line 62,61 114,61' \
    -resize "${size}x${size}" "$items/$file"
}
key_picture 64 item_key.png
key_picture 96 item_key_b.png
png -size 64x64 xc:none -fill '#8A6420' -draw 'circle 32,32 32,3' \
  -fill '#E8C050' -draw 'circle 32,32 32,7' \
  -fill none -stroke '#8A6420' -strokewidth 2 -draw 'circle 32,32 32,14' \
  -stroke none -fill '#FFF0B0' -draw 'circle 24,22 24,19' "$items/item_coin.png"

# The altar's spirits: a glowing wisp (head and flowing body) in its own
# colour, and its silhouette, the dark shape the spirits panel shows until
# the spirit is found.
spirit_picture() {
  local fill=$1 glow=$2 file=$3
  png -size 64x64 xc:none -fill "$glow" -draw 'ellipse 32,36 26,26 0,360' -blur 0x3 \
    -fill "$fill" -draw 'circle 32,20 32,9' -draw 'polygon 20,24 44,24 50,58 38,50 32,60 26,50 14,58' \
    -fill '#FFFFFF' -draw 'circle 28,18 28,16' -draw 'circle 36,18 36,16' "$items/$file"
}
spirit_picture '#9CC8F0' 'rgba(156,200,240,0.35)' item_spirit_a.png
spirit_picture '#A8E0A0' 'rgba(168,224,160,0.35)' item_spirit_b.png
spirit_picture '#D0A8F0' 'rgba(208,168,240,0.35)' item_spirit_c.png
for spirit in a b c; do
  png "$items/item_spirit_$spirit.png" -alpha extract -threshold 50% -background '#20242C' -alpha shape \
    -channel A -evaluate multiply 0.8 +channel "$items/item_spirit_${spirit}_sh.png"
done

# The game panel: a dark wooden strip with a gold rim, its brass lock, an
# inventory slot, and the misclick penalty's swirl.
png -size 500x50 xc:'#3B2614' -fill '#5A3A1E' -draw 'rectangle 0,6 499,49' \
  -fill none -stroke '#D8A838' -strokewidth 3 -draw 'line 0,4 499,4' panel_strip.png
png -size 48x48 xc:none -fill '#D8A838' -stroke '#5A3A0A' -strokewidth 3 -draw 'roundrectangle 8,20 40,44 4,4' \
  -fill none -draw 'arc 14,4 34,32 180,360' panel_lock.png
# The panel's house button (the trip home to "pellacorn"): a small brass
# house with a lit window.
png -size 48x48 xc:none -fill '#D8A838' -stroke '#5A3A0A' -strokewidth 3 \
  -draw 'polygon 24,5 44,23 4,23' -draw 'rectangle 9,22 39,44' \
  -stroke none -fill '#FFF0B0' -draw 'rectangle 20,28 28,36' panel_house.png
png -size 72x72 xc:none -fill '#2A1A0C' -stroke '#8A6420' -strokewidth 3 -draw 'roundrectangle 3,3 68,68 8,8' \
  panel_slot.png
png -size 48x48 xc:none -fill none -stroke '#B0E0FF' -strokewidth 4 -draw 'arc 6,6 42,42 0,270' \
  -stroke '#FFFFFF' -strokewidth 3 -draw 'arc 16,16 32,32 90,360' hot_swirl.png
# The hint: the doll on its button (a small figure in a blue dress on a
# brass disc), the ring shown over the object to use, and the star over
# usable objects.
# The doll is a 2 by 2 button atlas: normal, over, pushed, disabled.
doll_cells=()
for disc in '#D8A838' '#F6D060' '#A07820' '#808080'; do
  cell=$tmp/doll_${#doll_cells[@]}.png
  png -size 56x56 xc:none -fill "$disc" -stroke '#5A3A0A' -strokewidth 3 -draw 'circle 28,28 28,3' \
    -stroke none -fill '#F2D2B0' -draw 'circle 28,17 28,10' \
    -fill '#3A5A8C' -draw 'polygon 28,22 42,48 14,48' "$cell"
  doll_cells+=("$cell")
done
png "${doll_cells[0]}" "${doll_cells[1]}" +append "$tmp/doll_top.png"
png "${doll_cells[2]}" "${doll_cells[3]}" +append "$tmp/doll_bottom.png"
png "$tmp/doll_top.png" "$tmp/doll_bottom.png" -append panel_hint.png
png -size 72x72 xc:none -fill none -stroke '#FFF0A0' -strokewidth 5 -draw 'circle 36,36 36,6' \
  -stroke '#FFD040' -strokewidth 2 -draw 'circle 36,36 36,14' hint_glow.png
png -size 40x40 xc:none -fill '#FFF6C0' -stroke '#FFD040' -strokewidth 1 \
  -draw 'polygon 20,1 24,16 39,20 24,24 20,39 16,24 1,20 16,16' hint_star.png

# The tutorial: a parchment note with a gold rim, and a gold arrow pointing
# down.
png -size 280x90 xc:none -fill '#EFE0B8' -stroke '#8A6420' -strokewidth 3 \
  -draw 'roundrectangle 2,2 277,87 12,12' help_note.png
png -size 64x64 xc:none -fill '#F6C848' -stroke '#6A4A10' -strokewidth 3 \
  -draw 'polygon 22,4 42,4 42,34 56,34 32,60 8,34 22,34' help_arrow.png

# The bonus section: a dark leather backdrop with its title, the gold
# highlight of the playing track and the seal over the locked page.
png -size 512x384 gradient:'#3A2818'-'#140C06' -fill '#E8C878' -font "$font" -pointsize 26 -gravity north \
  -annotate +0+8 'Bonus' bonus_back.png
png -size 64x16 xc:'#F6E08A60' bonus_selection.png
png -size 80x80 xc:none -fill '#8A1E1E' -stroke '#F6C848' -strokewidth 3 -draw 'circle 40,40 40,6' \
  -stroke none -fill '#F6C848' -font "$font" -pointsize 36 -gravity center -annotate +0+0 '?' bonus_seal.png

sounds=$root/data/demo/data/sounds
# sound NAME EFFECT...: $sounds/NAME.wav, 22050 Hz mono 16-bit, made by sox
# (-R: repeatable dither, so a re-run writes the same bytes).
sound() { sox -R -n -r 22050 -b 16 -c 1 -e signed-integer "$sounds/$1.wav" "${@:2}"; }
# The windows' sounds: a soft rising chime on opening, a falling one on closing.
sound window synth 0.25 sine 520:880 vol 0.4 fade t 0.01 0.25 0.12
sound close_window synth 0.2 sine 760:420 vol 0.4 fade t 0.01 0.2 0.1
# The panel lock's "coin02": a short bright ping.
sound coin02 synth 0.3 sine 1800 vol 0.4 fade t 0.005 0.3 0.25
# The hint's chime: two bright notes.
sound hint synth 0.35 sine 1320:1760 vol 0.35 fade t 0.01 0.35 0.2
# The misclick penalty: a dull falling buzz.
sound click_penalty synth 0.4 square 300:120 vol 0.25 fade t 0.01 0.4 0.15
# The location transitions "top1" to "top3" (soft sweeps) and the page turn
# the effect layer plays when it closes.
sound top1 synth 0.6 sine 300:600 vol 0.3 fade t 0.05 0.6 0.3
sound top2 synth 0.6 sine 400:700 vol 0.3 fade t 0.05 0.6 0.3
sound top3 synth 0.6 sine 500:800 vol 0.3 fade t 0.05 0.6 0.3
sound journal_page synth 0.15 pinknoise vol 0.2 fade t 0.01 0.15 0.1
# A tutorial message: a bright rising chime.
sound tutor synth 0.35 sine 880:1175 vol 0.3 fade t 0.01 0.35 0.12
# The diary: "paper" when it opens, closes or changes tab, "paper06" for a
# page turn.
sound paper synth 0.25 brownnoise vol 0.25 fade t 0.02 0.25 0.15
sound paper06 synth 0.2 pinknoise vol 0.2 fade t 0.01 0.2 0.12
# The voices of the story dialog "demo_story": the heroine higher, the
# keeper lower, each a short murmur of two tones.
sound demo_story_heroine synth 1.2 sine 330:392 vol 0.35 fade t 0.05 1.2 0.2
sound demo_story_keeper synth 1.4 sine 196:165 vol 0.35 fade t 0.05 1.4 0.2
# The desk's hidden-object list: three find chimes (one name, drawn at
# random), the found picture's flight, the strike-out, the finished list and
# the panel's change to the list and back.
sound i_spy_find synth 0.3 sine 880:1320 vol 0.35 fade t 0.01 0.3 0.15
sound ispy_item_fly2 synth 0.35 pinknoise vol 0.12 fade t 0.05 0.35 0.2
sound i_spy_strike_out synth 0.2 sine 600:300 vol 0.3 fade t 0.01 0.2 0.1
sound i_spy_finish synth 0.8 sine 523:1046 vol 0.35 fade t 0.02 0.8 0.3
sound panel_change synth 0.25 sine 440:660 vol 0.25 fade t 0.02 0.25 0.1
# The seal's casket: a soft thud when a dragged thing is put down, a chime
# for each treasure taken out.
sound snd_take synth 0.12 brownnoise lowpass 900 vol 0.4 fade t 0.005 0.12 0.08
sound snd_victory synth 0.4 sine 660:1320 vol 0.35 fade t 0.01 0.4 0.2
# The cups close-up: a cup lifted (a hollow knock), a swap sliding over the
# cloth (longer across the table), and the ball found.
sound cups_open synth 0.15 sine 220:180 vol 0.4 fade t 0.005 0.15 0.1
sound cups_move synth 0.3 brownnoise lowpass 1200 vol 0.35 fade t 0.05 0.3 0.15
sound cups_move_long synth 0.45 brownnoise lowpass 1200 vol 0.35 fade t 0.05 0.45 0.2
sound cups_final synth 0.5 sine 784:1568 vol 0.35 fade t 0.01 0.5 0.2
# The animal tiles minigame: a block turns, a row lights, the picture is whole.
sound animals_move synth 0.4 brownnoise lowpass 900 vol 0.35 fade t 0.05 0.4 0.2
sound animals_line synth 0.3 sine 660:990 vol 0.3 fade t 0.01 0.3 0.15
sound animals_final synth 0.6 sine 523:1046 vol 0.35 fade t 0.02 0.6 0.3
# The masks minigame: a mask taken, two masks flying, eyes opening, the win.
sound masks_take synth 0.12 sine 440 vol 0.3 fade t 0.005 0.12 0.08
sound masks_move synth 0.3 pinknoise lowpass 1500 vol 0.25 fade t 0.05 0.3 0.15
sound masks_line synth 0.3 sine 784:1175 vol 0.3 fade t 0.01 0.3 0.15
sound masks_final synth 0.6 sine 392:1568 vol 0.35 fade t 0.02 0.6 0.3
# The row swapping minigame: a plate chosen, two exchanged, the lever wrong
# and right.
sound needles_select synth 0.1 sine 520 vol 0.3 fade t 0.005 0.1 0.06
sound needles_exchange synth 0.3 brownnoise lowpass 1100 vol 0.35 fade t 0.05 0.3 0.15
sound needles_wrong synth 0.4 square 220:160 vol 0.2 fade t 0.01 0.4 0.15
sound needles_right synth 0.6 sine 523:1046 vol 0.35 fade t 0.02 0.6 0.3
# The vertebrae minigame: a vertebra chosen, two sliding, the spine whole.
sound vertebrae_select synth 0.1 sine 330 vol 0.3 fade t 0.005 0.1 0.06
sound vertebrae_move synth 0.35 brownnoise lowpass 700 vol 0.35 fade t 0.05 0.35 0.2
sound vertebrae_final synth 0.6 sine 294:1175 vol 0.35 fade t 0.02 0.6 0.3
# The plates minigame: a clown or a doll chosen, each sliding, an attack
# for each, the sides changed.
sound plates_select_clown synth 0.1 sine 392 vol 0.3 fade t 0.005 0.1 0.06
sound plates_select_doll synth 0.1 sine 587 vol 0.3 fade t 0.005 0.1 0.06
sound plates_doll_move synth 0.4 brownnoise lowpass 800 vol 0.35 fade t 0.05 0.4 0.2
sound plates_clown_move synth 0.4 brownnoise lowpass 1300 vol 0.35 fade t 0.05 0.4 0.2
sound plates_attack_clown synth 0.35 square 330:180 vol 0.2 fade t 0.01 0.35 0.15
sound plates_attack_doll synth 0.35 square 260:140 vol 0.2 fade t 0.01 0.35 0.15
sound plates_final synth 0.6 sine 440:1760 vol 0.35 fade t 0.02 0.6 0.3
# The balls minigame: the start, a ball taken, dropped into the middle tube
# or a side one, the lever, a tube sorted, a ball put back, the win.
sound balls_start synth 0.5 sine 262:523 vol 0.3 fade t 0.02 0.5 0.2
sound balls_take synth 0.1 sine 660 vol 0.3 fade t 0.005 0.1 0.06
sound balls_put_center synth 0.3 sine 880:440 vol 0.3 fade t 0.01 0.3 0.15
sound balls_put synth 0.3 sine 740:370 vol 0.3 fade t 0.01 0.3 0.15
sound balls_reset synth 0.4 brownnoise lowpass 600 vol 0.35 fade t 0.05 0.4 0.2
sound balls_line synth 0.3 sine 660:990 vol 0.3 fade t 0.01 0.3 0.15
sound balls_drop_ball synth 0.15 sine 330 vol 0.3 fade t 0.005 0.15 0.08
sound balls_final synth 0.6 sine 330:1320 vol 0.35 fade t 0.02 0.6 0.3
# The bride grid: a figure chosen, a step, a figure sent back, one home, both.
sound bridal_select synth 0.1 sine 494 vol 0.3 fade t 0.005 0.1 0.06
sound bridal_move synth 0.25 pinknoise lowpass 1400 vol 0.25 fade t 0.03 0.25 0.12
sound bridal_death synth 0.4 sine 300:120 vol 0.3 fade t 0.01 0.4 0.2
sound bridal_figure_done synth 0.4 sine 523:784 vol 0.3 fade t 0.01 0.4 0.2
sound bridal_final synth 0.8 sine 392:1568 vol 0.35 fade t 0.02 0.8 0.4
# The rotating disks minigame: the disks set out, a quarter turn, all home.
sound fangs_start synth 0.4 sine 260:390 vol 0.3 fade t 0.02 0.4 0.2
sound fangs_rotation synth 0.45 brownnoise lowpass 800 vol 0.35 fade t 0.05 0.45 0.2
sound fangs_final synth 0.6 sine 349:1397 vol 0.35 fade t 0.02 0.6 0.3
# The caskets minigame: each clown its own note, the clowns hiding, and a
# rising chord for each row answered.
clown_note=392
for n in 1 2 3 4 5 6 7 8; do
  sound "caskets_clown_$n" synth 0.25 sine "$clown_note" vol 0.3 fade t 0.01 0.25 0.12
  clown_note=$((clown_note + 49))
done
sound caskets_hide synth 0.3 sine 660:330 vol 0.3 fade t 0.01 0.3 0.15
sound caskets_win_1 synth 0.4 sine 523:659 vol 0.3 fade t 0.01 0.4 0.2
sound caskets_win_2 synth 0.45 sine 587:784 vol 0.3 fade t 0.01 0.45 0.2
sound caskets_win_3 synth 0.6 sine 659:1319 vol 0.35 fade t 0.02 0.6 0.3
# The switches and wires minigame: a switch wrong and right, a bolt's lamp,
# all six lit.
sound wire_wrong synth 0.4 square 200:140 vol 0.2 fade t 0.01 0.4 0.15
sound wire_right synth 0.15 sine 880 vol 0.3 fade t 0.005 0.15 0.08
sound wire_lamp synth 0.35 pinknoise highpass 2000 vol 0.3 fade t 0.005 0.35 0.25
sound wire_complete synth 0.6 sine 440:1760 vol 0.35 fade t 0.02 0.6 0.3
# The differences minigame: a difference found, both pictures done.
sound diff_found synth 0.2 sine 988:1319 vol 0.3 fade t 0.005 0.2 0.1
sound diff_victory synth 0.6 sine 392:1568 vol 0.35 fade t 0.02 0.6 0.3
# The clown story: clicks on nothing and on the characters, the loops under
# its clips (steps, the clown's idle hum, the door breaking; 1 s each), the
# key, the door and a thrown look at a picture, and the scenes' own sounds.
sound story_click_back synth 0.08 sine 300 vol 0.25 fade t 0.005 0.08 0.05
sound story_click_girl synth 0.15 sine 880:1100 vol 0.3 fade t 0.005 0.15 0.1
sound story_click_clown synth 0.2 square 330:440 vol 0.15 fade t 0.005 0.2 0.1
sound story_click_man synth 0.2 sine 180:150 vol 0.35 fade t 0.005 0.2 0.1
sound story_steps synth 0.08 brownnoise vol 0.5 fade t 0.005 0.08 0.06 pad 0 0.17 repeat 3
sound story_clown_idle synth 1 sine 262 vol 0.1
sound story_door_breaking synth 1 brownnoise lowpass 600 vol 0.3 tremolo 4 90
sound story_key_take synth 0.15 sine 1500:1800 vol 0.3 fade t 0.005 0.15 0.1
sound story_open_door synth 0.5 brownnoise lowpass 500 vol 0.35 fade t 0.05 0.5 0.3
sound story_throw synth 0.25 pinknoise highpass 1200 vol 0.25 fade t 0.01 0.25 0.2
sound story_open_box synth 0.3 sine 440:660 vol 0.3 fade t 0.01 0.3 0.15
sound story_wave synth 0.3 sine 660:520 vol 0.3 fade t 0.01 0.3 0.15
sound story_drum synth 0.4 brownnoise lowpass 300 vol 0.5 fade t 0.005 0.4 0.3
sound story_lamp synth 0.2 sine 1200 vol 0.25 fade t 0.005 0.2 0.15
sound story_jump synth 0.3 sine 300:900 vol 0.3 fade t 0.01 0.3 0.15
sound story_break synth 0.5 brownnoise vol 0.4 fade t 0.005 0.5 0.4
sound story_escape synth 0.4 sine 520:780 vol 0.3 fade t 0.01 0.4 0.2
sound story_escape2 synth 0.4 sine 780:1040 vol 0.3 fade t 0.01 0.4 0.2
sound story_man_come synth 0.4 sine 150:220 vol 0.35 fade t 0.01 0.4 0.2
sound story_finish synth 0.8 sine 392:1568 vol 0.35 fade t 0.02 0.8 0.4
# The main menu: its two ambience loops (a low hum and a higher
# hum, 2 s each, at 196 and 523 Hz) and the start sound.
sound 3-2-ambient synth 2 sine 196 vol 0.15
sound 3-1-rain synth 2 sine 523 vol 0.08
sound start_game synth 0.5 sine 392:784 vol 0.3 fade t 0.01 0.5 0.2

# Footsteps on the way to another location: four soft steps on earth
# outdoors, four harder ones on boards indoors; mono Ogg.
sound footsteps_outdoors synth 0.09 brownnoise vol 0.6 fade t 0.005 0.09 0.07 pad 0 0.21 repeat 3
sound footsteps_indoors synth 0.06 pinknoise lowpass 1800 vol 0.6 fade t 0.002 0.06 0.05 pad 0 0.24 repeat 3
for steps in footsteps_outdoors footsteps_indoors; do
  oggenc -Q --serial 1 -o "$sounds/$steps.ogg" "$sounds/$steps.wav"
  rm "$sounds/$steps.wav"
done

# The bonus section's music page: "keeper_song", the keeper's tune (eight
# notes of half a second at 440 Hz and up, 4 s), beside the menu's own
# "main_menu_track"; mono Ogg.
notes=()
for hz in 440 494 554 587 659 587 554 494; do
  sox -R -n -r 22050 -b 16 -c 1 -e signed-integer "$tmp/note_${#notes[@]}.wav" synth 0.5 sine $hz vol 0.35 fade t 0.02 0.5 0.1
  notes+=("$tmp/note_${#notes[@]}.wav")
done
sox "${notes[@]}" "$tmp/keeper_song.wav"
oggenc -Q --serial 1 -o "$sounds/keeper_song.ogg" "$tmp/keeper_song.wav"

# The intro movie (and the bonus video page's thumbnail of it).
bash "$root/tools/demo_content/make_demo_movie.sh"
# The bonus section's galleries and minigame page, from the art above.
bash "$root/tools/demo_content/make_demo_bonus.sh"
