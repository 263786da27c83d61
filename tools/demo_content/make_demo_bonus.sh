#!/usr/bin/env bash
# Re-makes the bonus section's gallery content of data/demo from the demo's
# own art (ImageMagick): the wallpapers (the study, the hall, the clown's
# show) and the strategy guide's chapter pictures made from them, one
# outtake, the concept art (pencil sketches of the owl and the door), the thumbnails of the minigame page, and the page scenes naming
# them ("extracontent_<page>_small", "extracontent_<page>_big"). The video
# page's thumbnail is drawn from the intro's title art by
# make_demo_movie.sh. The models are demo_content_writer's ("windows").
#   tools/demo_content/make_demo_bonus.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rooms=$root/data/demo/data/rooms
ui=$root/data/demo/data/ui
scenes=$root/data/demo/data/scenes
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
font=DejaVu-Sans-Bold
# Every picture 8-bit RGBA without dates, so that a re-run writes the same
# bytes.
png() { convert "${@:1:$#-1}" -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:${@: -1}"; }
# over BASE OUT [PICTURE X Y]...: the pictures laid on BASE at their corners.
over() {
  local base=$1 out=$2 args=()
  shift 2
  while [ $# -gt 0 ]; do
    args+=("$rooms/$1" -geometry "+$2+$3" -composite)
    shift 3
  done
  png "$base" "${args[@]}" "$out"
}

# Wallpapers, 800 x 500: the study's desk with its things and the lamp, the
# hall with its altar, clock and cups under the arch, and the clown's show
# with the girl and the clown.
over "$rooms/desk_top.png" "$ui/bonus_wall_study.png" \
  room_lamp.png 60 40 desk_book.png 220 250 desk_cup.png 360 230 desk_pen.png 470 280 \
  desk_glasses.png 560 220 desk_coin.png 650 300 'room_owl.png[96x120+0+0]' 620 40
png "$rooms/hall_floor.png" -resize 800x500^ -gravity center -extent 800x500 +gravity "$tmp/hall.png"
over "$tmp/hall.png" "$ui/bonus_wall_hall.png" \
  hall_arch.png 300 40 hall_altar.png 280 330 hall_clock_door.png 80 200 hall_cups.png 600 340 hall_cashbox.png 580 120
over "$rooms/story_scene_1.png" "$ui/bonus_wall_show.png" \
  story_girl.png 250 300 story_clown.png 450 280 story_door.png 640 120

# The strategy guide's chapter pictures "guide_NNN" (NNN: the text page
# less one): the chapter's room, its wallpaper in small, in the gold frame
# of the guide's other pictures.
for page in 002:study 003:study 005:hall 006:hall; do
  png "$ui/bonus_wall_${page#*:}.png" -resize 256x140^ -gravity center -extent 256x140 +gravity \
    -fill none -stroke '#D8A838' -strokewidth 8 -draw 'rectangle 4,4 251,135' "$ui/guide_${page%%:*}.png"
done

# The outtake: the clown's tricks with the clown fallen over, a chalk
# "Take 2" and a red "cut".
png "$rooms/story_clown.png" -rotate 80 -background none "$tmp/fallen.png"
png "$rooms/story_scene_2.png" "$tmp/fallen.png" -geometry +380+330 -composite \
  "$rooms/story_girl.png" -geometry +200+300 -composite \
  -fill '#202020' -draw 'rectangle 40,60 220,150' -fill '#F2F2F2' -font "$font" -pointsize 34 -annotate +58+118 'Take 2' \
  -fill '#D02020' -pointsize 56 -annotate +560+110 'CUT!' "$ui/bonus_outtake_fall.png"

# Concept art on paper: the owl and the hall as pencil lines.
sketch() {
  local picture=$1 title=$2 out=$3
  png "$picture" -background '#F4ECD8' -alpha remove -colorspace Gray -edge 1 -negate \
    -resize 640x400 -gravity center -background '#F4ECD8' -extent 800x500 \
    -fill '#5A4A38' -font DejaVu-Serif -pointsize 22 -gravity southeast -annotate +24+16 "$title, first sketch" \
    +gravity "$out"
}
sketch "$rooms/room_owl.png[96x120+0+0]" 'The owl' "$ui/bonus_concept_owl.png"
sketch "$ui/bonus_wall_hall.png" 'The hall' "$ui/bonus_concept_hall.png"

# The minigame page's thumbnails (256 x 140, gold frame): each minigame's
# own board in small (the casket's: its box under the cloth, the letters
# and the ribbon).
thumb() {
  local name=$1 ground=$2
  shift 2
  png -size 256x140 xc:"$ground" "$@" \
    -fill none -stroke '#D8A838' -strokewidth 8 -draw 'rectangle 4,4 251,135' "$ui/bonus_thumb_$name.png"
}
thumb casket '#3A2818' \( "$rooms/casket_box.png" -resize 220x124 \) -gravity center -composite +gravity \
  \( "$rooms/casket_cloth.png" -resize 58x44 \) -geometry +40+34 -composite \
  \( "$rooms/casket_letters.png" -resize 55x40 \) -geometry +100+72 -composite \
  \( "$rooms/casket_ribbon.png" -resize 55x40 \) -geometry +162+32 -composite
thumb coloring '#F4ECD8' \( "$rooms/coloring_canvas.png" -resize 220x124 \) -gravity center -composite +gravity
thumb wire '#2C2838' \( "$rooms/wire_board.png" -resize 220x124 \) -gravity center -composite +gravity
thumb fangs '#2C2838' \( "$rooms/fangs_disk.png" -resize 120x120 \) -gravity center -composite +gravity
thumb shards '#3A2A20' \( "$rooms/shards_done.png" -resize 220x124 \) -gravity center -composite +gravity
thumb story '#3A5A3A' \( "$rooms/story_girl.png" -resize 60x90 \) -geometry +60+30 -composite \
  \( "$rooms/story_clown.png" -resize 70x98 \) -geometry +140+24 -composite

# The page scenes. thumbs SCENE MODEL_PREFIX SHAPE [NAME PICTURE X Y]...:
# thumbnails named after what they open, each on its model and shape.
m=$'1 0 0 0 1 0 0 0 1'
thumbs() {
  local scene=$1 prefix=$2 shape=$3 comment=$4
  shift 4
  {
    printf '<scene>\n\t<!-- %s -->\n' "$comment"
    while [ $# -gt 0 ]; do
      printf '\t<geometry name="%s" model="windows.%s%s" collision="windows.%s" local="%s %s %s 0"/>\n' \
        "$1" "$prefix" "$2" "$shape" "$m" "$3" "$4"
      shift 4
    done
    printf '</scene>\n'
  } > "$scenes/$scene.rscene"
}
# pictures SCENE [NAME]...: the slide show's pictures, centred, in order.
pictures() {
  local scene=$1
  shift
  {
    printf '<scene>\n\t<!-- The pictures of the page, in order, each 800 x 500, centred. -->\n'
    for name in "$@"; do printf '\t<geometry name="%s" model="windows.g_bonus_%s"/>\n' "$name" "$name"; done
    printf '</scene>\n'
  } > "$scenes/$scene.rscene"
}
thumbs extracontent_wallpapers_small g_bonus_thumb_ bonus_thumb_picture \
  "The wallpapers' thumbnails in a row, each named after its picture." \
  wall_study wall_study -260 60 wall_hall wall_hall 0 60 wall_show wall_show 260 60
pictures extracontent_wallpapers_big wall_study wall_hall wall_show
thumbs extracontent_outtakes_small g_bonus_thumb_ bonus_thumb_picture \
  "The outtake's thumbnail, named after its picture." outtake_fall outtake_fall 0 60
pictures extracontent_outtakes_big outtake_fall
thumbs extracontent_conceptart_small g_bonus_thumb_ bonus_thumb_picture \
  "The concept art's thumbnails, each named after its picture." \
  concept_owl concept_owl -130 60 concept_hall concept_hall 130 60
pictures extracontent_conceptart_big concept_owl concept_hall
thumbs extracontent_video_small g_bonus_thumb_ bonus_thumb_casket \
  "The intro's thumbnail, named after the movie it plays." main_menu_intro intro 0 60

# The minigame page: one minigame of each family, three by two, each
# thumbnail named after its minigame with the minigame's title under it.
{
  printf '<scene>\n\t<!-- The minigame page'"'"'s thumbnails, each named after its minigame,\n'
  printf '\t     its title under it: the seal'"'"'s casket, the pencil picture, the wires;\n'
  printf '\t     the geared disks, the shards, the clown'"'"'s story. -->\n'
  set -- l1_1_minigame g_bonus_thumb_casket -280 120 l4_1_minigames_coloring g_bonus_thumb_coloring 0 120 \
    ce_l1_3_minigame_wire g_bonus_thumb_wire 280 120 ce_l4_3_minigames_fangs g_bonus_thumb_fangs -280 -110 \
    l8_5_minigames_shards g_bonus_thumb_shards 0 -110 l4_2_minigame g_bonus_thumb_story 280 -110
  while [ $# -gt 0 ]; do
    printf '\t<geometry name="%s" model="windows.%s" collision="windows.bonus_thumb_casket" local="%s %s %s 0">\n' "$1" "$2" "$m" "$3" "$4"
    printf '\t\t<text name="label" font_id="1" alignment="center" color="fff2e6c8" text_id="minigames/%s" local="%s -512 -80 0"/>\n' "$1" "$m"
    printf '\t</geometry>\n'
    shift 4
  done
  printf '</scene>\n'
} > "$scenes/extracontent_minigames_small.rscene"
