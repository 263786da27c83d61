#!/usr/bin/env bash
# Writes the sound fixtures of tests/fixtures/sound with sox, oggenc and ffmpeg.
# The outputs are committed; run again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/fixtures/sound}
mkdir -p "$out"
cd "$out"

# sox writes the canonical 44-byte header ("fmt " of 16 bytes).
sox -n -r 22050 -b 16 -c 1 -e signed-integer tone16_mono.wav synth 0.5 sine 440 vol 0.5
sox -n -r 22050 -b 8 -c 1 -e unsigned-integer tone8_mono.wav synth 0.3 sine 660 vol 0.5
sox -n -r 44100 -b 16 -c 2 -e signed-integer tone16_stereo.wav synth 1.5 sine 440 vol 0.5

# Exactly 66150 samples per channel; -q 4 as the game's music.
oggenc -Q -q 4 -o tone_stereo.ogg tone16_stereo.wav
sox -n -r 22050 -b 16 -c 1 -e signed-integer mono_src.wav synth 0.4 sine 330 vol 0.5
oggenc -Q -q 4 -o tone_mono.ogg mono_src.wav
rm -f mono_src.wav

# The content, not the extension, picks the reader.
cp tone_mono.ogg ogg_named.vag
cp tone8_mono.wav wave_named.ogg

# ffmpeg adds a LIST chunk, which puts "data" at byte 70, off any 4-byte grid.
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.05" \
  -ac 1 -c:a pcm_s16le ffmpeg_offgrid.wav
# A comment holding the word "data" inside the LIST chunk, ahead of the real
# "data" chunk: only a walk by chunk sizes finds the samples (2205 frames).
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.1" \
  -ac 1 -c:a pcm_s16le -metadata comment=data ffmpeg_comment.wav

# The manager and player tests. Stereo, since OpenAL Soft pans mono sounds:
# a 0.5 tone then reads back as 0.5/sqrt(2) x gain per channel. 3 s of 440 Hz
# is 1320 whole periods, so the tone loops without a seam.
sox -n -r 22050 -b 16 -c 2 -e signed-integer tone3_stereo.wav synth 3 sine 440 vol 0.5
sox -n -r 22050 -b 16 -c 2 -e signed-integer music_src.wav synth 3 sine 330 vol 0.5
oggenc -Q -q 4 -o music_low.ogg music_src.wav
sox -n -r 22050 -b 16 -c 2 -e signed-integer music_src.wav synth 3 sine 550 vol 0.5
oggenc -Q -q 4 -o music_high.ogg music_src.wav
rm -f music_src.wav
sox -n -r 22050 -b 16 -c 2 -e signed-integer effect_short.wav synth 0.2 sine 880 vol 0.5 fade t 0.01 0.2 0.05

# The game music's wave-writer run (tests/fixtures/music): a 330 Hz track of
# 3.0 s (990 whole periods, so it loops without a seam) and a 6.0 s sound at
# 880 Hz played over it.
music=$root/tests/fixtures/music
mkdir -p "$music"
sox -n -r 44100 -b 16 -c 1 -e signed-integer "$music/m330_src.wav" synth 3 sine 330 vol 0.5
oggenc -Q -q 4 -o "$music/m330.ogg" "$music/m330_src.wav"
sox -n -r 44100 -b 16 -c 1 -e signed-integer "$music/over6_src.wav" synth 6 sine 880 vol 0.5
oggenc -Q -q 4 -o "$music/over6.ogg" "$music/over6_src.wav"
rm -f "$music/m330_src.wav" "$music/over6_src.wav"
python3 "$root/tools/make_music_state_blocks.py" "$music"

# The demo's looping music and button click (resource names "main_menu_track" and
# "click" in the "data" folder).
demo=${DEMO_SOUNDS:-$root/data/demo/data/sounds}
mkdir -p "$demo"
cd "$demo"
# Four bars of a soft A minor arpeggio, 8 s, ending where it began.
sox -n -r 22050 -b 16 -c 2 -e signed-integer arp1.wav synth 2 pluck A3 vol 0.4 fade t 0.01 2 0.3
sox -n -r 22050 -b 16 -c 2 -e signed-integer arp2.wav synth 2 pluck C4 vol 0.4 fade t 0.01 2 0.3
sox -n -r 22050 -b 16 -c 2 -e signed-integer arp3.wav synth 2 pluck E4 vol 0.4 fade t 0.01 2 0.3
sox -n -r 22050 -b 16 -c 2 -e signed-integer arp4.wav synth 2 pluck G3 vol 0.4 fade t 0.01 2 0.3
sox arp1.wav arp2.wav arp3.wav arp4.wav music_src.wav
oggenc -Q -q 3 -o main_menu_track.ogg music_src.wav
rm -f arp1.wav arp2.wav arp3.wav arp4.wav music_src.wav
sox -n -r 22050 -b 16 -c 1 -e signed-integer click.wav synth 0.04 square 1800 vol 0.3 fade t 0 0.04 0.03
# The study's rain loop (repeatable noise) and three bird calls.
sox -R -n -r 22050 -b 16 -c 1 -e signed-integer rain_src.wav synth 4 pinknoise vol 0.2 lowpass 2500
oggenc -Q -q 1 -o rain.ogg rain_src.wav
rm -f rain_src.wav
sox -n -r 22050 -b 16 -c 1 -e signed-integer bird_1.wav synth 0.3 sine 2200-3400 vol 0.3 fade t 0.02 0.3 0.1
sox -n -r 22050 -b 16 -c 1 -e signed-integer bird_2.wav synth 0.25 sine 3600-2600 vol 0.3 fade t 0.02 0.25 0.1
sox -n -r 22050 -b 16 -c 1 -e signed-integer bird_3.wav synth 0.4 sine 2800-3000 vol 0.25 tremolo 18 60 fade t 0.02 0.4 0.1
