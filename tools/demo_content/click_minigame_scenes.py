#!/usr/bin/env python3
"""Writes the scene XML of the click-sequence minigames: the caskets, the
rotating disks, the switches and wires and the differences. Same
arguments, same bytes.

  click_minigame_scenes.py caskets OUT [--count N]
  click_minigame_scenes.py fangs OUT [--count N]
  click_minigame_scenes.py wire OUT
  click_minigame_scenes.py differences OUT
  click_minigame_scenes.py hint-effect OUT

Scene units are pixels at the development start, y up, centred. Every
clip rides on a child "<object>_clip" with the still motion "window.still"
(playing a clip by name reaches the descendants), so the objects stay where
the minigame puts them; the pictures and click shapes are the tests'
80 x 80 "ispy_box.item".
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from minigame_scenes import ITEM, clips as clip_lines, geometry, matrix  # noqa: E402


def clip_child(owner, clips, indent):
    """A child "<owner>_clip" carrying the clips [(name, seconds)]."""
    return clip_lines(owner, [name for name, _ in clips], dict(clips).get, indent)


def item(name, x, y, z=-10.0, scale=0.9, clips=(), kind="geometry", indent="\t", click=True, children=()):
    lines = [geometry(name, ITEM, matrix(x, y, z, scale), ITEM if click else None, indent=indent, kind=kind) + ">"]
    if clips:
        lines += clip_child(name, clips, indent + "\t")
    for child in children:
        lines += child
    lines.append("%s</%s>" % (indent, kind))
    return lines


def caskets(args):
    out = ["<scene>",
           "\t<!-- The caskets minigame: %d caskets in a row 90 apart, each opening and" % args.count,
           "\t     closing in 0.3 s (\"open_N\", \"close_N\"); the 0.5 s finish \"secret_open\". -->"]
    for n in range(1, args.count + 1):
        out += item("casket_%d" % n, -315 + 90 * (n - 1), 0, clips=[("open_%d" % n, 0.3), ("close_%d" % n, 0.3)])
    out += clip_child("finish", [("secret_open", 0.5)], "\t")
    return out + ["</scene>"]


def fangs(args):
    out = ["<scene>",
           "\t<!-- The rotating disks: %d disks 150 apart whose 1 s \"move\" is one turn;" % args.count,
           "\t     \"startgame\" 0.5 s, the finish \"finish\" 0.5 s. -->"]
    for n in range(1, args.count + 1):
        out += item("disk%d" % n, -225 + 150 * (n - 1), 0, scale=1.2, clips=[("move", 1)])
    out += clip_child("start", [("startgame", 0.5)], "\t")
    out += clip_child("finish", [("finish", 0.5)], "\t")
    return out + ["</scene>"]


def wire(args):
    out = ["<scene>",
           "\t<!-- The switches and wires: switch_1..6 in a row 100 apart at y -150 (\"on\",",
           "\t     \"off\" 0.2 s), wire_N above each (\"move\" 0.3 s), light_N above that",
           "\t     (\"light\" 0.3 s); the bolts lightning_1..3 (\"lightning\" 0.3 s), the",
           "\t     \"pointer\" (each step 0.3 s) and the finish \"finish\" 0.5 s. -->"]
    for n in range(1, 7):
        x = -250 + 100 * (n - 1)
        out += item("switch_%d" % n, x, -150, clips=[("on", 0.2), ("off", 0.2)])
        out += item("wire_%d" % n, x, 0, scale=0.3, click=False, clips=[("move", 0.3)])
        out += item("light_%d" % n, x, 100, scale=0.3, click=False, clips=[("light", 0.3)])
    for k in range(1, 4):
        out += item("lightning_%d" % k, -100 + 100 * (k - 1), 200, scale=0.3, click=False,
                    clips=[("lightning", 0.3)])
    out += item("pointer", 300, 200, scale=0.3, click=False,
                clips=[(name, 0.3) for name in ("move3_4", "move2_3", "move1_2", "reset_3", "reset_2")])
    out += clip_child("finish", [("finish", 0.5)], "\t")
    return out + ["</scene>"]


def differences(args):
    hide = [("hide_details", 0.3)]
    back_1 = ['\t<object name="back_1">']
    for n, (x, twin) in enumerate([(-300, True), (-150, True), (0, False)], start=1):
        back_1 += item("dif%d" % n, x, 100, clips=hide, indent="\t\t")
        if twin:
            back_1 += item("dif%d_e" % n, x, -100, clips=hide, indent="\t\t", click=False)
    back_1.append("\t</object>")
    back_2 = ['\t<object name="back_2">']
    for n, x in enumerate([150, 300], start=1):
        back_2 += item("dif%d" % n, x, 100, clips=hide, indent="\t\t")
    back_2.append("\t</object>")
    out = ["<scene>",
           "\t<!-- The differences: back_1 with dif1 to dif3 at y 100 (x -300, -150, 0)",
           "\t     and the twins dif1_e, dif2_e below them; back_2 with dif1, dif2 at",
           "\t     x 150, 300. Each \"hide_details\" 0.3 s; \"show_back_2\" 0.3 s; the",
           "\t     counter \"moves_left\"; the button \"hint\" at (0, -250) with its 1 s",
           "\t     \"progress\"; the finish \"finish\" and \"tear_wallpaper\" 0.5 s. -->"]
    out += back_1 + back_2
    out.append('\t<text name="moves_left" font_id="0" local="%s"/>' % matrix(400, 250))
    out += item("hint", 0, -250, kind="button", clips=[("progress", 1)])
    out += clip_child("show_back", [("show_back_2", 0.3)], "\t")
    # A motion plays one clip at a time: the two finish clips ride apart.
    out += clip_child("finish", [("finish", 0.5)], "\t")
    out += clip_child("tear", [("tear_wallpaper", 0.5)], "\t")
    return out + ["</scene>"]


def hint_effect(args):
    return ["<scene>",
            "\t<!-- The hint pointer of the minigames: \"hint\" runs 0.5 s. -->",
            '\t<object name="pointer" motion="window.still">',
            '\t\t<add_motion name="hint" first="0" last="4" length="0.5"/>',
            "\t</object>",
            "</scene>"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["caskets", "fangs", "wire", "differences", "hint-effect"])
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=0)
    args = parser.parse_args()
    if args.count == 0:
        args.count = 8 if args.kind == "caskets" else 4
    writer = {"caskets": caskets, "fangs": fangs, "wire": wire, "differences": differences,
              "hint-effect": hint_effect}[args.kind]
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(writer(args)) + "\n")


if __name__ == "__main__":
    main()
