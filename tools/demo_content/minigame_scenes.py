#!/usr/bin/env python3
"""Writes the scene XML of the fire truck and ball minigames: the node
points of the truck's road map, and the wall and ring outlines of the ball
box as numbered contour points. Same arguments, same bytes.

  minigame_scenes.py fire OUT [--fires N] [--model M]
  minigame_scenes.py box OUT [--without RING] [--no-ball] [--shapeless-ghost] [--model M]

Scene units are pixels at the development start, y up, centred. With
--model the pictures use the quads of that model file (its "item" part,
80 x 80); without it the fires, hydrants and truck have no picture.
"""
import argparse
import math

# The truck's map: the nodes (odd row, odd column) that carry a point.
FIRE_LAYOUT = [
    "1111111111111111111111111",
    "1214020404141114040402041",
    "1010111110101110101111111",
    "1303040404131114140302041",
    "1011111010101110101010111",
    "1404111404021114140404021",
    "1110111110111110111110101",
    "1204111204111404130404041",
    "1010111010111011101010111",
    "1304031403041403140404041",
    "1111101011101110111110111",
    "1111140411140404040404111",
    "1111111111111111111111111",
]
GRID = 40


def matrix(x, y, z=0.0, scale=1.0, angle=0.0):
    c, s = math.cos(angle) * scale, math.sin(angle) * scale
    return "%s %s 0 %s %s 0 0 0 1 %s %s %s" % tuple(fmt(v) for v in (c, s, -s, c, x, y, z))


def fmt(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def clips(owner, names, length):
    out = ['\t\t<object name="%s_clip" motion="window.still">' % owner]
    out += ['\t\t\t<add_motion name="%s" first="0" last="4" length="%s"/>' % (n, fmt(length(n))) for n in names]
    out.append("\t\t</object>")
    return out


def picture(name, x, y, z, scale, model, attrs=""):
    if model:
        return '\t<geometry name="%s" model="%s.item"%s local="%s"' % (name, model, attrs, matrix(x, y, z, scale))
    return '\t<object name="%s"%s local="%s"' % (name, attrs, matrix(x, y, z, scale))


def fire_scene(args):
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/minigame_scenes.py: the fire truck's map,"
             " %d-unit grid, point_R_C at ((C - 6.5) * %d, (3.5 - R) * %d) at the truck's depth. -->" % (GRID, GRID, GRID)]
    for row in range(1, 13, 2):
        for column in range(1, 25, 2):
            if FIRE_LAYOUT[row][column] in "234":
                r, c = row // 2 + 1, column // 2 + 1
                lines.append('\t<object name="point_%d_%d" local="%s"/>' % (r, c, matrix((c - 6.5) * GRID, (3.5 - r) * GRID, -2)))
    tag = "geometry" if args.model else "object"
    for n in range(1, args.fires + 1):
        lines.append(picture("fire_%d" % n, 0, 0, -1, 0.4, args.model) + "/>")
    for n in range(1, args.hydrants + 1):
        lines.append(picture("hydrant_%d" % n, 0, 0, -1, 0.3, args.model) + "/>")
    lines.append(picture("firetruck", 0, 0, -2, 0.35, args.model) + ">")
    moves = ["move_%d_%d" % (a, b) for a in range(1, 5) for b in range(1, 5)]
    lines += clips("firetruck", moves + ["hide", "boom", "splash"], lambda n: 0.1 if n.startswith("move") or n == "hide" else 0.5)
    lines.append("\t</%s>" % tag)
    lines.append(picture("water", 0, -170, -1, 0.25, args.model) + ">")
    lines += clips("water", ["show", "hide"], lambda n: 0.2)
    lines.append("\t</%s>" % tag)
    item = args.model or "ispy_box"
    for name, x, y in (("up", 380, 60), ("down", 380, -60), ("left", 320, 0), ("right", 440, 0),
                       ("button_restart", -380, -200)):
        lines.append('\t<geometry name="%s" model="%s.item" collision="%s.item" local="%s"/>'
                     % (name, item, item, matrix(x, y, -1, 0.5)))
    lines.append("</scene>")
    return lines


def arc(cx, cy, inner, outer, start, end, count):
    """A closed outline of an arc piece: count / 2 points out, count / 2 back."""
    half = count // 2
    out = []
    for i in range(half):
        a = math.radians(start + (end - start) * i / (half - 1))
        out.append((cx + outer * math.cos(a), cy + outer * math.sin(a)))
    for i in range(half):
        a = math.radians(end - (end - start) * i / (half - 1))
        out.append((cx + inner * math.cos(a), cy + inner * math.sin(a)))
    return out


def contours(points, indent):
    return ['%s<object name="contour_%d" local="%s"/>' % (indent, k + 1, matrix(x, y)) for k, (x, y) in enumerate(points)]


def box_scene(args):
    item = args.model or "ispy_box"
    # Ring 1 holds the ball on its ledge; rings 2 and 3 sit low on the left,
    # ring 4 high on the right, all clear of the ball's fall to the floor.
    rings = [(-100, 150, 60, 110), (-200, -20, 30, 50), (-200, -160, 30, 50), (200, 200, 30, 50)]
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/minigame_scenes.py: the ball box, a 600 x 600"
             " wall, four rings of three arc pieces (22 contours each); ring 1's first piece is a flat"
             " ledge written clockwise that holds the ball over open space, ring 4 also has a two-point"
             " chain; the end area lies on the floor below the ledge's right end. -->"]
    wall = [(-300, -300), (300, -300), (300, 300), (-300, 300)]
    lines.append('\t<object name="physics_back" local="%s">' % matrix(0, 0))
    lines += contours(wall, "\t\t")
    lines.append("\t</object>")
    for n, (x, y, inner, outer) in enumerate(rings, 1):
        if args.without == n:
            continue
        lines.append('\t<geometry name="ring_%d" model="%s.item" collision="%s.item" local="%s">'
                     % (n, item, item, matrix(x, y, -1, 0.5)))
        for m in range(3):
            if n == 1 and m == 0:
                # Flat, from left of the centre to 200 right of it, clockwise (y up).
                points = [(-20 + 22 * i, -10) for i in range(11)] + [(200 - 22 * i, -40) for i in range(11)]
                points = points[::-1]
            elif n == 1:
                points = arc(0, 0, inner, outer, 150 + 40 * (m - 1), 190 + 40 * (m - 1), 22)
            else:
                points = arc(0, 0, inner, outer, 120 * m, 120 * m + 80, 22)
            lines.append('\t\t<object name="physics_%d">' % (m + 1))
            lines += contours(points, "\t\t\t")
            lines.append("\t\t</object>")
        if n == 4:
            lines.append('\t\t<object name="physics_4">')
            lines += contours([(-20, 0), (20, 0)], "\t\t\t")
            lines.append("\t\t</object>")
        lines.append("\t</geometry>")
    if not args.no_ball:
        lines.append(picture("ball", 50, 175, -2, 0.375, args.model) + "/>")
    if args.shapeless_ghost:
        lines.append('\t<object name="ghost_ball" local="%s"/>' % matrix(400, 0, 5))
    else:
        lines.append('\t<geometry name="ghost_ball" model="%s.item" local="%s"/>' % (item, matrix(400, 0, 5, 0.375)))
    lines.append('\t<object name="chela" local="%s">' % matrix(150, -200, -3))
    lines += clips("chela", ["end"], lambda n: 0.5)
    lines.append('\t\t<object name="chela_ball" local="%s"/>' % matrix(0, 40))
    lines.append("\t</object>")
    lines.append('\t<geometry name="ball_end_position" model="%s.item" local="3.5 0 0 0 0.625 0 0 0 1 140 -275 5"/>'
                 % item)
    lines.append("</scene>")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["fire", "box"])
    parser.add_argument("out")
    parser.add_argument("--fires", type=int, default=9)
    parser.add_argument("--hydrants", type=int, default=8)
    parser.add_argument("--without", type=int, default=0)
    parser.add_argument("--no-ball", action="store_true")
    parser.add_argument("--shapeless-ghost", action="store_true")
    parser.add_argument("--model", default="")
    args = parser.parse_args()
    lines = fire_scene(args) if args.kind == "fire" else box_scene(args)
    with open(args.out, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
