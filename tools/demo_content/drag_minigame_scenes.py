#!/usr/bin/env python3
"""Writes the scene XML of the drag-and-place minigames: the keys and their
holes, the 8 x 8 plates with the paper strips, the cheeses with the two
scales' places and mice, and the picture's shards. Same arguments, same
bytes.

  drag_minigame_scenes.py keys|papers|cheeses|shards OUT [--broken] [--model M --id ID]
  drag_minigame_scenes.py strip-bits N   (strip N's bits, for its picture)

Scene units are pixels at the development start, y up, centred. Without
--model every picture is the tests' 80 x 80 "ispy_box.item" quad (with its
click shape where the minigame hits it), scaled; with --model the demo's
parts of that model ("g_keys_*", "g_papers_*", "g_cheese_*", "g_shards_*")
and a title naming the text of --id. --broken leaves out what the tests of
bad data need missing.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from minigame_scenes import ITEM, clips, geometry, matrix, title  # noqa: E402


def quad(args, name, part, x, y, z, scale, shape=True, sx=None, close=True, indent="\t", attrs=""):
    """A picture: the demo's part at its own size, or the test quad scaled."""
    if args.model:
        text = geometry(name, "%s.g_%s" % (args.model, part), matrix(x, y, z),
                        "%s.%s" % (args.model, part) if shape else None, attrs, indent)
    else:
        text = geometry(name, ITEM, matrix(x, y, z, scale if sx is None else sx, sy=scale),
                        ITEM if shape else None, attrs, indent)
    return text + ("/>" if close else ">")


def keys_scene(args):
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/drag_minigame_scenes.py: twelve keys on the"
             " tray at y -250 from x -440 by 80 (shadows 6 down and right), their holes pos_1..12 at y 100"
             " with \"show_light\"/\"hide_light\" 0.3 s, the minigame's \"finish\" 0.5 s. -->"]
    if args.model:
        lines.append(quad(args, "board", "keys_board", 0, 0, 5, 1, shape=False))
    for n in range(1, 13):
        x = -440 + (n - 1) * 80
        lines.append(quad(args, "pos_%d" % n, "keys_hole", x, 100, 0, 0.5, shape=False, close=False))
        lines += clips("pos_%d" % n, ["show_light", "hide_light"], lambda c: 0.3)
        lines.append("\t</geometry>")
    for n in range(1, 13):
        x = -440 + (n - 1) * 80
        if not (args.broken and n == 3):
            lines.append(quad(args, "shadow_%d" % n, "keys_shadow", x + 6, -256, -1, 0.5, shape=False))
        lines.append(quad(args, "key_%d" % n, "keys_key_%d" % n, x, -250, -2, 0.5))
        lines.append(quad(args, "key_small_%d" % n, "keys_small_%d" % n, x, 100, -2, 0.4))
    lines.append('\t<object name="finish">')
    lines += clips("finish", ["finish"], lambda c: 0.5)
    lines.append("\t</object>")
    lines += title(args, 330)
    lines.append("</scene>")
    return lines


# Strip n's bits, first cell first (the demo draws them); its length is theirs.
PAPER_BITS = ["1", "0100", "101", "11", "110", "0110", "111", "0111", "01", "0111", "0000", "0101", "0", "0",
              "0001", "101", "1001", "1111", "10", "1000", "011"]
PAPER_LENGTHS = [len(bits) for bits in PAPER_BITS]
CELL = 40


def plate_at(r, c):
    return -380 + c * CELL, 150 - r * CELL


# The plates' bits, row by row (the demo draws each plate's bit).
PLATE_BITS = ["00101110", "10000111", "10101011", "11111001", "01111000", "00010110", "11010001", "01110101"]


def tray_at(n):
    i = n - 1
    return 40 + (i % 3) * 180, 170 - (i // 3) * 50


def papers_scene(args):
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/drag_minigame_scenes.py: plates plate_1..64 of"
             " %d units, row r and column c at (-380 + 40c, 150 - 40r); the strips' tray pictures paper_N"
             " and their anchors point_paper_N three a row from (40, 170) by 180 and -50 (in the tests"
             " paper_21 lies over paper_20, 10 to its right); big_paper_N has its origin and click shape on its first"
             " cell, its look to the right, \"show_light\" 0.3 s; the minigame's \"finish\" 0.5 s. -->" % CELL]
    for r in range(8):
        for c in range(8):
            if args.broken and r == 7 and c == 7:
                continue
            x, y = plate_at(r, c)
            lines.append(quad(args, "plate_%d" % (8 * r + c + 1), "papers_plate_" + PLATE_BITS[r][c], x, y, 0, 0.5))
    for n in range(1, 22):
        x, y = tray_at(n)
        if n == 21 and not args.model:
            x, y = tray_at(20)
            x += 10
        length = PAPER_LENGTHS[n - 1]
        # The demo's strip is as long as its cells: its first cell is the anchor.
        first = x - (length - 1) * CELL / 2 if args.model else x
        lines.append('\t<object name="point_paper_%d" local="%s"/>' % (n, matrix(first, y, 0)))
        lines.append(quad(args, "paper_%d" % n, "papers_strip_%d" % n, x, y, -3 - n * 0.01, 0.5))
        lines.append(quad(args, "big_paper_%d" % n, "papers_cell", first, y, -4, 0.5, close=False))
        look = "papers_strip_%d" % n
        if args.model:
            lines.append(quad(args, "big_paper_%d_look" % n, look, (length - 1) * CELL / 2, 0, 0.01, 1, shape=False,
                              indent="\t\t"))
        else:
            lines.append(quad(args, "big_paper_%d_look" % n, look, (length - 1) * CELL, 0, 0, 1, shape=False,
                              sx=float(length), indent="\t\t"))
        lines += clips("big_paper_%d" % n, ["show_light"], lambda c: 0.3)
        lines.append("\t</geometry>")
    lines.append('\t<object name="finish">')
    lines += clips("finish", ["finish"], lambda c: 0.5)
    lines.append("\t</object>")
    lines += title(args, 330)
    lines.append("</scene>")
    return lines


def cheeses_scene(args):
    cheeses = [(1, 1), (2, 1), (3, 1), (4, 1), (4, 2)]
    if args.broken:
        cheeses = [(i, j) for i in range(1, 7) for j in (1, 2)] + [(7, 1)]
    weights = sorted({i for i, _ in cheeses})
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/drag_minigame_scenes.py: the cheeses"
             " cheese_<i>_<j> at home on y -250 from x -400 by 70; the lying pictures cheese_place_<i>_1"
             " and _2 (hidden; the nodes give the second cheese of a weight its own); the places"
             " place_<i>_<j> of scale j at y 50, scale 1 from x -350, scale 2 from x 100, by 90, each with"
             " its mouse parent_mouse_<i>_<j> 60 below (\"mouse_slow\" 3.5 s looped, \"mouse_fast\" 1 s);"
             " scales_1 and scales_2 (\"move\" 1 s) above them; the minigame's \"finish\" 0.5 s. -->"]
    for k, (i, j) in enumerate(cheeses):
        lines.append(quad(args, "cheese_%d_%d" % (i, j), "cheese_%d" % i, -400 + k * 70, -250, -2, 0.5))
    for i in weights:
        for s in (1, 2):
            lines.append(quad(args, "cheese_place_%d_%d" % (i, s), "cheese_%d" % i, 0, 0, -2, 0.4))
    for j, left in ((1, -350), (2, 100)):
        lines.append(quad(args, "scales_%d" % j, "cheese_scale", left + 90, 160, 1, 0.8, shape=False, close=False))
        lines += clips("scales_%d" % j, ["move"], lambda c: 1.0)
        lines.append("\t</geometry>")
        for i in range(1, 4):
            x = left + (i - 1) * 90
            lines.append(quad(args, "place_%d_%d" % (i, j), "cheese_place", x, 50, 0, 0.5))
            lines.append(quad(args, "parent_mouse_%d_%d" % (i, j), "cheese_mouse", x, -10, 0, 0.4, shape=False,
                              close=False))
            lines += clips("parent_mouse_%d_%d" % (i, j), ["mouse_slow", "mouse_fast"],
                           lambda c: 3.5 if c == "mouse_slow" else 1.0, loop=("mouse_slow",))
            lines.append("\t</geometry>")
    lines.append('\t<object name="finish">')
    lines += clips("finish", ["finish"], lambda c: 0.5)
    lines.append("\t</object>")
    lines += title(args, 330)
    lines.append("</scene>")
    return lines


# The pieces' scattered places and their outlines (x, y).
SHARD_PIECES = [(-300, -200), (-100, -200), (100, -200)]
SHARD_OUTLINES = [(-149.9, 100), (0, 100), (150, 100)]


def shards_scene(args):
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/drag_minigame_scenes.py: the pieces part_1..3"
             " (80 units) at y -200 from x -300 by 200, z -10, each with shadow_N and a 120-unit border_N;"
             " their outlines silhouette_N at y 100 (x -149.9, 0, 150); the drag area \"boundingbox\""
             " x -400..400, y -250..250; the finished picture \"boy_done\". -->"]
    for k, ((x, y), (sx, sy)) in enumerate(zip(SHARD_PIECES, SHARD_OUTLINES), 1):
        if args.model:
            lines.append(quad(args, "silhouette_%d" % k, "shards_outline_%d" % k, sx, sy, 0, 1, shape=False))
        elif not args.broken or k != 2:
            lines.append('\t<object name="silhouette_%d" local="%s"/>' % (k, matrix(sx, sy, 0)))
        lines.append(quad(args, "part_%d" % k, "shards_bit_%d" % k, x, y, -10, 1, close=False))
        lines.append(quad(args, "shadow_%d" % k, "shards_shadow", 0, 0, 1, 1, shape=False, indent="\t\t"))
        lines.append('\t\t<object name="border_%d" collision="ispy_box.item" local="%s"/>' % (k, matrix(0, 0, 0, 1.5)))
        lines.append("\t</geometry>")
    if not args.broken:
        lines.append(quad(args, "boundingbox", "shards_area", 0, 0, 20, 6.25, shape=False, sx=10))
        lines.append(quad(args, "boy_done", "shards_done", 0, 100, 0, 1, shape=False, sx=4.5))
    lines += title(args, 330)
    lines.append("</scene>")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["keys", "papers", "cheeses", "shards", "strip-bits"])
    parser.add_argument("out")
    parser.add_argument("--broken", action="store_true")
    parser.add_argument("--model", default="")
    parser.add_argument("--id", default="")
    args = parser.parse_args()
    if args.kind == "strip-bits":
        print(PAPER_BITS[int(args.out) - 1])
        return
    scenes = {"keys": keys_scene, "papers": papers_scene, "cheeses": cheeses_scene, "shards": shards_scene}
    with open(args.out, "w", newline="\n") as out:
        out.write("\n".join(scenes[args.kind](args)) + "\n")


if __name__ == "__main__":
    main()
