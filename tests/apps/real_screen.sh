#!/usr/bin/env bash
# A new player's first minute on a real X server: Xvfb, no window manager,
# real pointer and key events (XTest, through xdotool). The game starts on
# the demo packs with a fresh home; a letter is typed into the name prompt,
# its "OK" and then the start menu's "Play" are clicked where the screen mode
# puts them, and shots of the screen must show the menu whole. The window
# case goes from the new player's full screen back to a window through the
# options window first. The start case begins with a player named by a
# headless run: the pointer already stands on "Quit" when the game starts
# and a click without a move must ask whether to quit; then the game's own
# shot of a timeline's last frame must match the headless shot of the same
# frame.
#
#   real_screen.sh BUILD WxH MODE   one case; MODE: fullscreen (a fresh
#                                   configuration), widescreen, window or
#                                   start
#   real_screen.sh BUILD all        every screen of the table, each mode, one
#                                   line per case
#
# BUILD is a build folder holding morvantide2 and demo_packs. A failing case
# leaves its last shot as real_screen_WxH_MODE.png in the working folder.
# MV_SCREEN_TIMEOUT (seconds, default 180) only ends a hung run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
screen=${2:?WxH or all}

if [[ $screen == all ]]; then
  printf '%-10s %-11s %s\n' screen mode result
  for s in 1024x768 1280x1024 1366x768 1920x1080 2560x1440; do
    for m in window fullscreen widescreen start; do
      result=$(bash "$here/real_screen.sh" "$build" "$s" "$m" 2>&1 | grep -m 1 -E '^(ok|FAIL) ' || true)
      printf '%-10s %-11s %s\n' "$s" "$m" "${result:-no result}"
    done
  done
  exit 0
fi

mode=${3:?fullscreen, widescreen, window or start}
screen_w=${screen%x*}
screen_h=${screen#*x}
game_w=1024
game_h=768
case_name="${screen}_$mode"

# Where the picture of the game rectangle lands on the screen in a mode, as
# the video modes place it: a window scaled down to fit the screen (with no
# window manager the work area is the whole screen) and centred; full screen
# stretched over the screen or, widescreen, with bars that keep the aspect.
place() {
  case $1 in
    window)
      pic_w=$game_w pic_h=$game_h
      if ((pic_w >= screen_w)); then
        pic_w=$((screen_w * 3 / 4)) pic_h=$((screen_w * 3 / 4 * game_h / game_w))
      fi
      if ((pic_h >= screen_h)); then
        pic_h=$((screen_h * 3 / 4)) pic_w=$((screen_h * 3 / 4 * game_w / game_h))
      fi
      pic_x=$(((screen_w - pic_w) / 2)) pic_y=$(((screen_h - pic_h) / 2))
      ;;
    fullscreen | start)
      pic_x=0 pic_y=0 pic_w=$screen_w pic_h=$screen_h
      ;;
    widescreen)
      # The game is wider than the screen when 4:3 + 0.01 > the screen's ratio.
      if ((game_w * 100 * screen_h + screen_w * game_h > screen_w * 100 * game_h)); then
        pic_w=$screen_w pic_h=$((game_h * screen_w / game_w))
        pic_x=0 pic_y=$(((screen_h - pic_h) / 2))
      else
        pic_h=$screen_h pic_w=$((game_w * screen_h / game_h))
        pic_x=$(((screen_w - pic_w) / 2)) pic_y=0
      fi
      ;;
    *) echo "unknown mode $1" >&2; exit 2 ;;
  esac
}
place "$mode"

# The screen pixel that shows game point (x, y) of the 1024 x 768 picture.
screen_x() { echo $((pic_x + ($1 * 2 + 1) * pic_w / (2 * game_w))); }
screen_y() { echo $((pic_y + ($1 * 2 + 1) * pic_h / (2 * game_h))); }

# Points of the demo's start menu and options window (game pixels, from
# their scene data) with the colour drawn there. The menu's corners are
# black, so the marks nearest them stand for them.
menu_marks=(
  "250 190 176 32 48    left banner's top"
  "775 190 176 32 48    right banner's top"
  "40 702 58 90 140     Scores button (lower left)"
  "912 540 116 46 11    chimney (lower right)"
  "460 318 58 90 140    Play button"
)
options_marks=(
  "290 130 40 70 114    panel's top left"
  "740 130 40 70 114    panel's top right"
  "342 592 58 90 140    Support button"
  "652 592 58 90 140    Close button"
)
ok_button=(412 464)        # the name prompt's "OK": window centre + (-100, -80)
play_button=(512 318)      # the menu's "start": (0, 66) above the centre
options_button=(512 398)   # the menu's "options"
fullscreen_box=(312 364)   # the options' "fullscreen": (-200, 20)
close_button=(612 604)     # the options' "close": (100, -220)
quit_button=(512 478)      # the menu's "quit": (0, -94) below the centre
tolerance=24
# The shots of one frame on the real screen and headless, both the game
# picture at 1024 x 768: at most this root-mean-square difference (0 to 1)
# between them. The real screen draws the picture at its own size and the
# shot scales it back; the options window's "Wide screen" box is enabled on
# a wide screen only. Measured: 0.008 to 0.010.
shot_tolerance=0.02

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL $case_name: $tool is missing (scripts/setup-deps installs it)"; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid='' game_pid=''
cleanup() {
  local pid
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

deadline=$((SECONDS + ${MV_SCREEN_TIMEOUT:-180}))
fail() {
  echo "FAIL $case_name: $*"
  [[ -n ${DISPLAY:-} ]] && shot 2>/dev/null
  [[ -f $tmp/shot.png ]] && cp "$tmp/shot.png" "real_screen_$case_name.png" && echo "last shot: $PWD/real_screen_$case_name.png"
  [[ -f $tmp/game.log ]] && { echo "--- game output (end)"; grep -v 'm_files.size' "$tmp/game.log" | tail -n 25; }
  exit 1
}
# Polls a condition until it holds; only the overall deadline or the end of
# the game stops the wait.
wait_for() {
  local what=$1
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    [[ -z $game_pid ]] || kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.1
  done
}

# Xvfb picks a free display itself and writes its number, so parallel runs
# never meet.
# -noreset: a client that comes and goes before the game (xdotool) must not
# reset the server, and the pointer with it.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "Xvfb" grep -q '^[0-9]' "$tmp/display"
export DISPLAY=":$(head -n 1 "$tmp/display")"

home=$tmp/home
user_folder=$home/share/BrenvoEntertainment/Drovek/Morvantide2CE
mkdir -p "$user_folder"
if [[ $mode != fullscreen && $mode != start ]]; then
  window=false widescreen=false
  [[ $mode == window ]] && window=true
  [[ $mode == widescreen ]] && widescreen=true
  cat >"$user_folder/Morvantide2CE.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<config>
	<item id="video.window" value="$window"/>
	<item id="video.widescreen" value="$widescreen"/>
</config>
EOF
fi

# The game on the demo packs in a home, on the X server or (driver
# "offscreen") headless, with more switches after "-nointro".
run_game() {
  local driver=$1 home=$2
  shift 2
  cd "$build/demo_packs"
  unset SDL_VIDEODRIVER
  export HOME=$home XDG_DATA_HOME=$home/share XDG_CONFIG_HOME=$home/config
  export SDL_VIDEODRIVER=$driver ALSOFT_DRIVERS=null
  exec "$build/morvantide2" -nointro "$@"
}

if [[ $mode == start ]]; then
  # The player "Anna", named headless; each run below starts from a copy.
  (run_game offscreen "$home" -frames 100 -input "$here/../fixtures/input/name_anna.txt") >"$tmp/seed.log" 2>&1 ||
    { cat "$tmp/seed.log"; echo "FAIL $case_name: the headless run naming the player failed"; exit 1; }
  grep -qF 'Main menu: new player "Anna"' "$tmp/seed.log" ||
    { echo "FAIL $case_name: the headless run did not name the player"; exit 1; }
  rm -f "$user_folder"/*.lock
  for copy in quit_home shot_home reference_home; do cp -a "$home" "$tmp/$copy"; done
  home=$tmp/quit_home
  xdotool mousemove "$(screen_x "${quit_button[0]}")" "$(screen_y "${quit_button[1]}")"
fi

(run_game x11 "$home") >"$tmp/game.log" 2>&1 &
game_pid=$!

logged() { grep -qF "$1" "$tmp/game.log"; }
shot() { import -silent -window root "$tmp/shot.png"; }
# "r g b" of each mark of the named set in the last shot, one line each.
mark_colours() {
  local -n marks=$1
  local format='' mark x y
  for mark in "${marks[@]}"; do
    read -r x y _ <<<"$mark"
    x=$(screen_x "$x") y=$(screen_y "$y")
    format+="%[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]\n"
  done
  convert "$tmp/shot.png" -format "$format" info:
}
far() { (($1 - $2 > tolerance || $2 - $1 > tolerance)); }
report=''
# Whether a new shot shows every mark of the named set where the current
# placement puts it; what differs goes into $report.
shows() {
  local -n marks=$1
  local ok=0 mark want_r want_g want_b what r g b
  shot
  report=''
  exec 4< <(mark_colours "$1")
  for mark in "${marks[@]}"; do
    read -r _ _ want_r want_g want_b what <<<"$mark"
    read -r r g b <&4
    if far "$r" "$want_r" || far "$g" "$want_g" || far "$b" "$want_b"; then
      ok=1
      report+=" $what: $r,$g,$b (want $want_r,$want_g,$want_b);"
    fi
  done
  exec 4<&-
  return $ok
}
wait_whole() {
  until shows "$2"; do
    ((SECONDS < deadline)) || fail "the $1 is not whole:$report"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for the $1"
  done
}
click_game_point() {
  xdotool mousemove "$(screen_x "$1")" "$(screen_y "$2")" click 1
}

if [[ $mode == start ]]; then
  # The player's profile asks for full screen: the menu stands whole there,
  # under a pointer that has not moved since before the game started.
  wait_whole menu menu_marks
  xdotool click 1
  wait_for "the quit question (\"Main menu: quit asked\")" logged "Main menu: quit asked"
  kill -KILL "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=''

  # The options window opened from the menu, shot at the last frame: by the
  # game on this screen and headless.
  printf '0  move 900 650\n10 move 512 398\n20 click 512 398\n' >"$tmp/options.txt"
  shot_args=(-frames 90 -input "$tmp/options.txt")
  (run_game offscreen "$tmp/reference_home" "${shot_args[@]}" -shot "$tmp/headless.png") >"$tmp/reference.log" 2>&1 ||
    fail "the headless shot run failed"
  # A pointer the game asks for stands where the timeline leaves it.
  xdotool mousemove "$(screen_x 512)" "$(screen_y 398)"
  (run_game x11 "$tmp/shot_home" "${shot_args[@]}" -shot "$tmp/screen.png") >"$tmp/game.log" 2>&1 ||
    fail "the shot run on the screen failed"
  for picture in headless screen; do
    size=$(identify -format '%wx%h' "$tmp/$picture.png" 2>/dev/null) || fail "no $picture shot"
    [[ $size == 1024x768 ]] || fail "the $picture shot is $size, not 1024x768"
  done
  # compare's status says whether the pictures differ at all: not a failure.
  difference=$({ compare -metric RMSE "$tmp/headless.png" "$tmp/screen.png" null: 2>&1 || true; } |
    sed -n 's/.*(\(.*\)).*/\1/p')
  if ! awk -v d="$difference" -v t="$shot_tolerance" 'BEGIN { exit !(d != "" && d <= t) }'; then
    cp "$tmp/screen.png" "real_screen_${case_name}_shot.png"
    cp "$tmp/headless.png" "real_screen_${case_name}_headless.png"
    fail "the screen's shot differs from the headless one by ${difference:-?} (at most $shot_tolerance)"
  fi
  echo "ok $case_name (the shots differ by $difference)"
  exit 0
fi

wait_for "the name prompt" logged "Main menu: asking for a player name"
# With no window manager the keys go to the window under the pointer. One
# letter only: the edit box reads keys as a per-frame state, so a burst of
# them within one frame would come out in scan-code order.
xdotool mousemove "$(screen_x "${ok_button[0]}")" "$(screen_y "${ok_button[1]}")"
xdotool key s
click_game_point "${ok_button[@]}"
wait_for "the name to be taken (\"Main menu: new player\")" logged "Main menu: new player"
logged 'Main menu: new player "Travellers"' ||
  fail "the typed letter did not reach the prompt: $(grep -F 'Main menu: new player' "$tmp/game.log")"

# A new player's profile asks for full screen without bars, whatever the
# configuration said: a game started in another mode switches to it, and
# the menu is whole once it stands there.
place fullscreen
wait_whole menu menu_marks

# A window is what the options' "Full screen" box takes the player back to.
if [[ $mode == window ]]; then
  click_game_point "${options_button[@]}"
  wait_whole "options window" options_marks
  click_game_point "${fullscreen_box[@]}"
  place window
  wait_whole "options window (in a window)" options_marks
  click_game_point "${close_button[@]}"
  wait_whole "menu (in a window)" menu_marks
fi

click_game_point "${play_button[@]}"
wait_for "the chapter (\"Main menu: starting\")" logged "Main menu: starting"
echo "ok $case_name"
