#!/usr/bin/env bash
# Draws the pictures of the keeper's clock door (the door minigame) and of
# its place in the hall with ImageMagick into data/demo/data/rooms, and its
# sounds with sox into data/demo/data/sounds. make_demo_content.sh runs it
# after writing the models ("door_*" in the "rooms" gscene). Door units are
# pixels of the 1024 x 768 picture: a point (x, y) of the scene, centred and
# y up, is the pixel (512 + x, 384 - y).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rooms=$root/data/demo/data/rooms
sounds=$root/data/demo/data/sounds
mkdir -p "$rooms" "$sounds"
font=DejaVu-Sans-Bold
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
png() { convert "${@:1:$#-1}" -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/${@: -1}.png"; }

# The door itself, with what never moves drawn on it: the shooter's board
# (upper left: six holes, four ringed in the colours of the balls that
# belong there, the rail, the balls' recesses and the gutter), the clock's
# face with the hatch's dark opening and the plaque of its time (upper
# right), the lamp's bracket, cord and wall socket and the egg's nest
# (middle), the tray for the painting's loose pieces and the house's shelf
# with its five slots (below).
board=(-fill '#23402E' -stroke '#C9A45C' -strokewidth 4 -draw 'roundrectangle 12,22 482,364 14,14'
  -stroke none -fill '#101810' -draw 'roundrectangle 90,338 330,360 8,8')
for i in 0 1 2 3 4 5; do
  x=$((112 + 60 * i))
  ring=('#707070' '#50B050' '#707070' '#4A7AE0' '#707070' '#D83838')
  [ "$i" = 0 ] && ring[0]='#E8C840'
  board+=(-fill '#101810' -stroke "${ring[$i]}" -strokewidth 5 -draw "circle $x,84 $((x + 21)),84")
done
for n in 0 1 2 3; do
  x=$((152 + 50 * n))
  board+=(-stroke '#0A100A' -strokewidth 2 -fill '#16281C' -draw "circle $x,324 $((x + 21)),324")
done
board+=(-fill none -stroke '#C9A45C' -strokewidth 5 -draw 'line 30,60 30,250' -draw 'line 74,110 74,250'
  -draw 'arc 30,30 150,120 180,270')
clock=(-fill '#5A3A22' -stroke '#C9A45C' -strokewidth 4 -draw 'roundrectangle 672,14 952,372 20,20'
  -fill '#1E1410' -stroke '#8A6420' -strokewidth 3 -draw 'rectangle 772,21 852,77'
  -fill '#EDE6D2' -stroke '#C9A45C' -strokewidth 7 -draw 'circle 812,194 812,70'
  -stroke none -fill '#1E1410' -draw 'circle 812,194 812,186')
for h in 1 2 3 4 5 6 7 8 9 10 11 12; do
  read -r dx dy < <(awk -v h="$h" 'BEGIN { a = h * 3.14159265 / 6; printf "%d %d\n", 100 * sin(a), -100 * cos(a) }')
  clock+=(-fill '#3A2418' -font "$font" -pointsize 20 -gravity center -annotate "$(printf '%+d%+d' $((dx + 300)) $((dy - 190)))" "$h"
    -gravity northwest)
done
clock+=(-fill '#EFE0B8' -stroke '#8A6420' -strokewidth 3 -draw 'roundrectangle 732,330 892,364 6,6'
  -stroke none -fill '#3A2418' -font "$font" -pointsize 18 -gravity center -annotate +300-37 'Set 07:45:25'
  -gravity northwest)
lamp=(-fill none -stroke '#2A1C10' -strokewidth 6 -draw 'line 480,30 572,30' -strokewidth 3 -draw 'line 572,30 572,62'
  -draw 'polyline 564,316 540,300 500,200 490,60 480,32'
  -fill '#C9A45C' -stroke '#5A3A0A' -strokewidth 2 -draw 'rectangle 560,52 584,64'
  -draw 'roundrectangle 552,306 576,342 4,4' -fill '#1E1410' -stroke none
  -draw 'rectangle 560,318 563,330' -draw 'rectangle 566,318 569,330'
  -fill '#6A4A2A' -stroke '#3A2418' -strokewidth 3 -draw 'ellipse 572,244 44,14 0,180')
lower=(-fill '#3E2818' -stroke '#8A6420' -strokewidth 3 -draw 'roundrectangle 342,380 536,662 10,10'
  -fill '#3E2818' -draw 'rectangle 540,460 984,600')
for i in 0 1 2 3 4; do
  x=$((592 + 85 * i))
  lower+=(-fill '#2A1A10' -stroke '#C9A45C' -strokewidth 2 -draw "rectangle $((x - 41)),478 $((x + 41)),590")
done
png -size 1024x768 gradient:'#7A4E2E'-'#4A2C18' \
  -fill none -stroke '#2A1A0C' -strokewidth 10 -draw 'rectangle 4,4 1019,763' \
  "${board[@]}" "${clock[@]}" "${lamp[@]}" "${lower[@]}" door_body
# The doorway's light once the door is open.
png -size 256x192 radial-gradient:'#FFF6D8'-'#E8B860' \
  -fill none -stroke '#4A2C18' -strokewidth 16 -draw 'rectangle 0,0 255,191' door_open

# The balls in the colours of their holes, the spring's cradle and coil, the
# seat's click area (nothing drawn) and the fish.
ball=1
for colour in '#D83838' '#4A7AE0' '#50B050' '#E8C840'; do
  png -size 36x36 xc:none -fill "$colour" -stroke '#1E1410' -strokewidth 2 -draw 'circle 18,18 18,2' \
    -stroke none -fill '#FFFFFF80' -draw 'circle 12,12 12,8' "door_ball_$ball"
  ball=$((ball + 1))
done
png -size 56x28 xc:none -fill '#C9A45C' -stroke '#5A3A0A' -strokewidth 3 -draw 'polygon 2,2 54,2 44,26 12,26' door_cradle
png -size 30x60 xc:none -fill none -stroke '#B8B8C8' -strokewidth 3 \
  -draw 'polyline 4,4 26,10 4,16 26,22 4,28 26,34 4,40 26,46 4,52 26,58' door_coil
png -size 60x50 xc:none door_seat_area
png -size 60x36 xc:none -fill '#E88030' -stroke '#5A2A0A' -strokewidth 2 -draw 'ellipse 26,18 22,13 0,360' \
  -draw 'polygon 46,18 59,5 59,31' -stroke none -fill '#1E1410' -draw 'circle 14,14 14,11' door_fish

# The clock's hands (their foot is the clock's centre, 8 to 10 pixels above
# their lower edge), the hatch and the bird, the egg.
png -size 14x70 xc:none -fill '#2A1C10' -draw 'polygon 7,0 13,20 11,70 3,70 1,20' door_hand_hour
png -size 10x100 xc:none -fill '#8A6420' -draw 'polygon 5,0 9,14 7,100 3,100 1,14' door_hand_minute
png -size 6x114 xc:none -fill '#C02820' -draw 'rectangle 2,0 3,113' door_hand_second
png -size 80x56 xc:'#8A6420' -fill none -stroke '#3A2418' -strokewidth 3 -draw 'rectangle 1,1 78,54' \
  -draw 'line 40,2 40,54' -fill '#F6E08A' -stroke none -draw 'circle 34,28 34,25' -draw 'circle 46,28 46,25' door_hatch
png -size 52x44 xc:none -fill '#4AA0D0' -draw 'ellipse 24,28 18,13 0,360' -draw 'circle 38,16 38,7' \
  -fill '#2A6A90' -draw 'ellipse 20,26 10,6 0,360' -fill '#1E1410' -draw 'circle 40,14 40,12' \
  -fill '#E8A030' -draw 'polygon 45,15 52,18 45,21' door_bird
png -size 52x64 xc:none -fill '#F4EEDC' -stroke '#B8A888' -strokewidth 2 -draw 'ellipse 26,34 23,29 0,360' \
  -fill none -stroke '#D8CCA8' -draw 'polyline 8,30 16,24 24,32 32,24 40,32 46,28' door_egg

# The lamp: its cowl, the bulb (the socket's, the spare one and the one
# carried), the glow of the lit bulb, the plug, the switch and its handle.
png -size 110x70 xc:none -fill '#3A5A3A' -stroke '#1E2A1E' -strokewidth 3 -draw 'polygon 30,4 80,4 106,66 4,66' \
  -fill none -stroke '#5A7A5A' -strokewidth 2 -draw 'line 36,14 74,14' door_cowl
png -size 40x56 xc:none -fill '#F6EED0' -stroke '#8A7A5A' -strokewidth 2 -draw 'circle 20,20 20,3' \
  -fill '#B8B8C8' -draw 'rectangle 13,36 27,54' -stroke '#6A6A70' -draw 'line 13,42 27,42' -draw 'line 13,48 27,48' \
  door_bulb
png \( -size 140x140 radial-gradient:'rgba(255,236,150,1)'-'rgba(255,200,80,0)' \) \
  \( -size 140x140 xc:none -fill '#FFF8C0' -draw 'circle 70,62 70,46' -fill '#B8B8C8' -draw 'rectangle 63,78 77,96' \) \
  -compose over -composite door_glow
png -size 40x24 xc:none -fill '#2A2A2A' -draw 'roundrectangle 0,4 28,20 4,4' -fill '#C9A45C' \
  -draw 'rectangle 28,7 39,10' -draw 'rectangle 28,14 39,17' door_plug
png -size 40x60 xc:'#C9A45C' -fill none -stroke '#5A3A0A' -strokewidth 3 -draw 'rectangle 1,1 38,58' \
  -fill '#1E1410' -stroke none -draw 'rectangle 16,8 24,52' door_switch
png -size 14x30 xc:none -fill '#D02828' -stroke '#5A1410' -strokewidth 2 -draw 'roundrectangle 1,1 12,28 5,5' \
  door_switch_handle

# The painting: a cottage under a hill at dusk, 300 x 200, cut into six
# pieces of 100 (drawn at 90) in two rows; its frame, with the painting
# faint on the canvas; the house the finished painting leaves, and the five
# slices of the house (numbered) that the shelf puts in order.
convert -size 300x200 gradient:'#F0A860'-'#6A7AB0' -rotate 180 \
  -fill '#3A6A3A' -draw 'ellipse 150,210 200,90 0,360' \
  -fill '#C8A878' -draw 'rectangle 100,100 200,170' -fill '#8A3020' -draw 'polygon 90,100 150,50 210,100' \
  -fill '#3A2418' -draw 'rectangle 140,130 160,170' -fill '#F6E08A' -draw 'rectangle 110,115 130,135' \
  -draw 'rectangle 170,115 190,135' -fill '#F4E8B0' -draw 'circle 250,40 250,26' \
  -fill none -stroke '#1E1410' -strokewidth 2 -draw 'rectangle 0,0 299,199' "$tmp/painting.png"
piece=1
for cell in 0,0 100,0 200,0 0,100 100,100 200,100; do
  convert "$tmp/painting.png" -crop "100x100+${cell%,*}+${cell#*,}" +repage -resize 90x90 \
    -fill none -stroke '#1E1410' -strokewidth 2 -draw 'rectangle 0,0 89,89' \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/door_shard_$piece.png"
  piece=$((piece + 1))
done
convert "$tmp/painting.png" -modulate 100,20 -fill '#EFE0B8' -colorize 70% "$tmp/canvas.png"
png -size 320x220 xc:'#C9A45C' "$tmp/canvas.png" -geometry +10+10 -composite \
  -fill none -stroke '#5A3A0A' -strokewidth 3 -draw 'rectangle 1,1 318,218' -draw 'rectangle 9,9 310,210' \
  -strokewidth 1 -draw 'line 110,10 110,210' -draw 'line 210,10 210,210' -draw 'line 10,110 310,110' door_frame
png -size 90x90 xc:none door_place
png -size 90x90 xc:none -fill '#C8A878' -stroke '#3A2418' -strokewidth 2 -draw 'rectangle 20,40 70,84' \
  -fill '#8A3020' -draw 'polygon 12,42 45,12 78,42' -fill '#F6E08A' -stroke none -draw 'rectangle 30,52 42,64' door_house
convert -size 400x110 gradient:'#A8C0E0'-'#E8D8B0' \
  -fill '#C8A878' -draw 'rectangle 20,46 380,108' -fill '#8A3020' -draw 'polygon 6,48 200,4 394,48' \
  -fill '#F6E08A' -draw 'rectangle 50,62 90,90' -draw 'rectangle 130,62 170,90' -draw 'rectangle 230,62 270,90' \
  -draw 'rectangle 310,62 350,90' -fill '#3A2418' -draw 'rectangle 185,66 215,108' "$tmp/house.png"
for n in 1 2 3 4 5; do
  convert "$tmp/house.png" -crop "80x110+$((80 * (n - 1)))+0" +repage \
    -fill none -stroke '#1E1410' -strokewidth 2 -draw 'rectangle 0,0 79,109' \
    -fill '#1E1410' -stroke none -font "$font" -pointsize 14 -gravity southeast -annotate +4+2 "$n" \
    -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$rooms/door_house_$n.png"
done

# In the hall: the keeper's clock door, shut and open.
png -size 100x140 xc:'#5A3A22' -fill none -stroke '#C9A45C' -strokewidth 4 -draw 'roundrectangle 2,2 97,137 10,10' \
  -fill '#EDE6D2' -stroke '#8A6420' -strokewidth 3 -draw 'circle 50,50 50,24' \
  -stroke '#1E1410' -strokewidth 2 -draw 'line 50,50 50,32' -draw 'line 50,50 62,50' \
  -fill '#F2E6C8' -stroke none -font "$font" -pointsize 14 -gravity south -annotate +0+10 'Clock door' hall_clock_door
# Open: the lit cabinet behind the frame, the door swung in against its
# hinge on the left, showing its edge and the clock's rim.
png -size 100x140 xc:'#FFF0C0' -fill none -stroke '#5A3A22' -strokewidth 10 -draw 'rectangle 4,4 95,135' \
  -stroke '#C9A45C' -strokewidth 3 -draw 'rectangle 10,10 89,129' \
  -stroke none -fill '#8A6420' -draw 'rectangle 30,112 70,116' -draw 'circle 50,100 50,92' -fill '#FFF0C0' -draw 'circle 50,100 50,96' \
  -fill '#5A3A22' -stroke '#C9A45C' -strokewidth 2 -draw 'polygon 2,2 26,16 26,124 2,138' \
  -fill '#EDE6D2' -stroke '#8A6420' -draw 'ellipse 14,50 6,18 0,360' hall_clock_door_open

# The door's sounds (22050 Hz mono 16-bit; -R: repeatable dither).
sound() { sox -R -n -r 22050 -b 16 -c 1 -e signed-integer "$sounds/$1.wav" "${@:2}"; }
sound door_drop synth 0.12 brownnoise lowpass 700 vol 0.4 fade t 0.005 0.12 0.08
sound door_tick synth 0.06 square 1400 vol 0.2 fade t 0.002 0.06 0.04
sound door_take synth 0.1 sine 660:880 vol 0.3 fade t 0.005 0.1 0.05
sound door_put synth 0.15 sine 520:390 vol 0.35 fade t 0.005 0.15 0.08
sound door_spring synth 0.3 sine 200:120 vol 0.3 fade t 0.01 0.3 0.1
sound door_shoot synth 0.25 sine 300:900 vol 0.35 fade t 0.005 0.25 0.1
sound door_hit synth 0.3 sine 988:1318 vol 0.35 fade t 0.005 0.3 0.15
sound door_miss synth 0.35 sine 440:220 vol 0.3 fade t 0.005 0.35 0.15
sound door_success synth 0.6 sine 523:1046 vol 0.35 fade t 0.01 0.6 0.25
sound door_arrow synth 0.4 square 900 vol 0.12 tremolo 20 90 fade t 0.01 0.4 0.05
sound door_chime synth 0.8 sine 784 vol 0.3 fade t 0.01 0.8 0.5
sound door_switch synth 0.08 square 600 vol 0.25 fade t 0.002 0.08 0.05
sound door_plug synth 0.15 brownnoise lowpass 1500 vol 0.4 fade t 0.005 0.15 0.1
sound door_crack synth 0.5 pinknoise highpass 1200 vol 0.3 fade t 0.01 0.5 0.3
sound door_chirp synth 0.3 sine 2000:2600 vol 0.3 fade t 0.01 0.3 0.1
