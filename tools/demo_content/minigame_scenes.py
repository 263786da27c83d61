#!/usr/bin/env python3
"""Writes the scene XML of the fire truck and ball minigames: the node
points of the truck's road map, and the wall and ring outlines of the ball
box as numbered contour points. Same arguments, same bytes.

  minigame_scenes.py fire OUT [--fires N] [--model M]
  minigame_scenes.py box OUT [--without RING] [--no-ball] [--shapeless-ghost] [--model M]
  minigame_scenes.py fire-roads -   (the map picture's ImageMagick draw arguments)
  minigame_scenes.py ring-picture N (ring N's picture's draw arguments)

With --model the scenes use the demo's parts of that model ("g_fire_*",
"g_box_*") and --id names the title's text.

Scene units are pixels at the development start, y up, centred. With
--model the pictures are the demo's parts (see below); without it the
fires, hydrants, truck and ball have no picture and the buttons are the
tests' 80 x 80 "ispy_box.item" at half size.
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


# The helpers below serve the other scene writers of this folder too
# (board_scenes.py, click_minigame_scenes.py, drag_minigame_scenes.py).

ITEM = "ispy_box.item"


def matrix(x, y, z=0.0, scale=1.0, angle=0.0, sy=None):
    """Turned by angle, scaled by scale (sy, when given, scales y apart)."""
    sy = scale if sy is None else sy
    c, s = math.cos(angle), math.sin(angle)
    return "%s %s 0 %s %s 0 0 0 1 %s %s %s" % tuple(fmt(v) for v in (c * scale, s * scale, -s * sy, c * sy, x, y, z))


def fmt(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def clips(owner, names, length, indent="\t\t", loop=()):
    """A child "<owner>_clip" with the still motion carrying the clips, each
    length(name) seconds long; those in loop loop."""
    out = ['%s<object name="%s_clip" motion="window.still">' % (indent, owner)]
    for n in names:
        extra = ' loop="true"' if n in loop else ""
        out.append('%s\t<add_motion name="%s" first="0" last="4" length="%s"%s/>' % (indent, n, fmt(length(n)), extra))
    out.append("%s</object>" % indent)
    return out


def geometry(name, model, local, collision=None, attrs="", indent="\t", kind="geometry"):
    """The open head of a picture node; the caller closes it."""
    shape = ' collision="%s"' % collision if collision else ""
    return '%s<%s name="%s" model="%s"%s%s local="%s"' % (indent, kind, name, model, shape, attrs, local)


def picture(name, x, y, z, scale, model, part, attrs=""):
    """The demo's part of the model at its own size, or a plain scaled object."""
    if model:
        return '\t<geometry name="%s" model="%s.g_%s"%s local="%s"' % (name, model, part, attrs, matrix(x, y, z))
    return '\t<object name="%s"%s local="%s"' % (name, attrs, matrix(x, y, z, scale))


def button(name, x, y, z, model, part, indent="\t"):
    """A clickable quad: the demo's part with its shape, or the test item."""
    if model:
        return geometry(name, "%s.g_%s" % (model, part), matrix(x, y, z), "%s.%s" % (model, part), indent=indent)
    return geometry(name, ITEM, matrix(x, y, z, 0.5), ITEM, indent=indent)


def title_line(text_id, y):
    """The demo's title, the text "minigames/<text_id>"."""
    return ['\t<text name="title" font_id="1" text_id="minigames/%s" alignment="center" local="%s"/>'
            % (text_id, matrix(-512, y, 0))]


def title(args, y):
    return title_line(args.id, y) if args.model else []


def fire_roads():
    """ImageMagick draw arguments of the map picture (520 x 280, centred)."""
    out = []
    def at(r, c):
        return (c // 2 + 1 - 6.5) * GRID + 260, 140 - (3.5 - (r // 2 + 1)) * GRID
    for r in range(1, 12):
        for c in range(1, 24):
            kind = FIRE_LAYOUT[r][c]
            if r % 2 and c % 2 and kind in "234":
                x, y = at(r, c)
                out += ["-draw", "rectangle %d,%d %d,%d" % (x - 10, y - 10, x + 9, y + 9)]
            elif kind == "0" and r % 2:
                (x0, y0), (x1, _) = at(r, c - 1), at(r, c + 1)
                out += ["-draw", "rectangle %d,%d %d,%d" % (x0, y0 - 5, x1, y0 + 4)]
            elif kind == "0":
                (x0, y0), (_, y1) = at(r - 1, c), at(r + 1, c)
                out += ["-draw", "rectangle %d,%d %d,%d" % (x0 - 5, y0, x0 + 4, y1)]
    return out


def fire_scene(args):
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/minigame_scenes.py: the fire truck's map,"
             " %d-unit grid, point_R_C at ((C - 6.5) * %d, (3.5 - R) * %d) at the truck's depth. -->" % (GRID, GRID, GRID)]
    for row in range(1, 13, 2):
        for column in range(1, 25, 2):
            if FIRE_LAYOUT[row][column] in "234":
                r, c = row // 2 + 1, column // 2 + 1
                lines.append('\t<object name="point_%d_%d" local="%s"/>' % (r, c, matrix((c - 6.5) * GRID, (3.5 - r) * GRID, -2)))
    tag = "geometry" if args.model else "object"
    if args.model:
        lines.append('\t<geometry name="map" model="%s.g_fire_map" local="%s"/>' % (args.model, matrix(0, 0, 1)))
    for n in range(1, args.fires + 1):
        lines.append(picture("fire_%d" % n, 0, 0, -1, 0.4, args.model, "fire_flame") + "/>")
    for n in range(1, args.hydrants + 1):
        lines.append(picture("hydrant_%d" % n, 0, 0, -1, 0.3, args.model, "fire_hydrant") + "/>")
    lines.append(picture("firetruck", 0, 0, -2, 0.35, args.model, "fire_truck") + ">")
    moves = ["move_%d_%d" % (a, b) for a in range(1, 5) for b in range(1, 5)]
    lines += clips("firetruck", moves + ["hide", "boom", "splash"], lambda n: 0.1 if n.startswith("move") or n == "hide" else 0.5)
    lines.append("\t</%s>" % tag)
    lines.append(picture("water", 0, -170, -1, 0.25, args.model, "fire_water") + ">")
    lines += clips("water", ["show", "hide"], lambda n: 0.2)
    lines.append("\t</%s>" % tag)
    for name, x, y in (("up", 380, 60), ("down", 380, -60), ("left", 320, 0), ("right", 440, 0),
                       ("button_restart", 380, -130)):
        part = "fire_restart" if name == "button_restart" else "fire_arrow_" + name
        lines.append(button(name, x, y, -1, args.model, part) + "/>")
    lines += title(args, 220)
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


# Ring 1 holds the ball on its ledge; rings 2 and 3 sit low on the left,
# ring 4 high on the right, all clear of the ball's fall to the floor.
BOX_RINGS = [(-100, 150, 60, 110), (-200, -20, 30, 50), (-200, -160, 30, 50), (200, 200, 30, 50)]


def ring_pieces(n):
    """The outlines of ring n's three pieces in the ring's own space."""
    x, y, inner, outer = BOX_RINGS[n - 1]
    pieces = []
    for m in range(3):
        if n == 1 and m == 0:
            # Flat, from left of the centre to 200 right of it, clockwise (y up).
            points = [(-20 + 22 * i, -10) for i in range(11)] + [(200 - 22 * i, -40) for i in range(11)]
            pieces.append(points[::-1])
        elif n == 1:
            pieces.append(arc(0, 0, inner, outer, 150 + 40 * (m - 1), 190 + 40 * (m - 1), 22))
        else:
            pieces.append(arc(0, 0, inner, outer, 120 * m, 120 * m + 80, 22))
    return pieces


def ring_picture(n):
    """ImageMagick draw arguments of ring n's picture: its pieces as polygons
    (ring 1's picture has its centre at 110,110, the others at 50,50)."""
    cx, cy = (110, 110) if n == 1 else (50, 50)
    out = []
    for piece in ring_pieces(n):
        out += ["-draw", "polygon " + " ".join("%s,%s" % (fmt(cx + x), fmt(cy - y)) for x, y in piece)]
    return out


def box_scene(args):
    lines = ["<scene>", "\t<!-- Written by tools/demo_content/minigame_scenes.py: the ball box, a 600 x 600"
             " wall, four rings of three arc pieces (22 contours each); ring 1's first piece is a flat"
             " ledge written clockwise that holds the ball over open space, ring 4 also has a two-point"
             " chain; the end area lies on the floor below the ledge's right end. -->"]
    wall = [(-300, -300), (300, -300), (300, 300), (-300, 300)]
    if args.model:
        lines.append('\t<geometry name="back" model="%s.g_box_back" local="%s"/>' % (args.model, matrix(0, 0, 1)))
    lines.append('\t<object name="physics_back" local="%s">' % matrix(0, 0))
    lines += contours(wall, "\t\t")
    lines.append("\t</object>")
    for n, (x, y, inner, outer) in enumerate(BOX_RINGS, 1):
        if args.without == n:
            continue
        lines.append(button("ring_%d" % n, x, y, -1, args.model, "box_ring_ledge" if n == 1 else "box_ring") + ">")
        for m, points in enumerate(ring_pieces(n)):
            lines.append('\t\t<object name="physics_%d">' % (m + 1))
            lines += contours(points, "\t\t\t")
            lines.append("\t\t</object>")
        if n == 4:
            lines.append('\t\t<object name="physics_4">')
            lines += contours([(-20, 0), (20, 0)], "\t\t\t")
            lines.append("\t\t</object>")
        lines.append("\t</geometry>")
    if not args.no_ball:
        lines.append(picture("ball", 50, 175, -2, 0.375, args.model, "box_ball") + "/>")
    if args.shapeless_ghost:
        lines.append('\t<object name="ghost_ball" local="%s"/>' % matrix(400, 0, 5))
    else:
        # Behind the box's back: only its size counts.
        model = "%s.g_box_ball" % args.model if args.model else "ispy_box.item"
        lines.append('\t<geometry name="ghost_ball" model="%s" local="%s"/>'
                     % (model, matrix(0, 0, 5, 1 if args.model else 0.375)))
    lines.append(picture("chela", 150, -200, -3, 1, args.model, "box_chela") + ">")
    lines += clips("chela", ["end"], lambda n: 0.5)
    lines.append('\t\t<object name="chela_ball" local="%s"/>' % matrix(0, 40))
    lines.append("\t</%s>" % ("geometry" if args.model else "object"))
    if args.model:
        lines.append('\t<geometry name="ball_end_position" model="%s.g_box_end" local="%s"/>'
                     % (args.model, matrix(140, -275, 0.5)))
    else:
        lines.append('\t<geometry name="ball_end_position" model="ispy_box.item" local="3.5 0 0 0 0.625 0 0 0 1 140 -275 5"/>')
    lines += title(args, 340)
    lines.append("</scene>")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["fire", "box", "fire-roads", "ring-picture"])
    parser.add_argument("out")
    parser.add_argument("--fires", type=int, default=9)
    parser.add_argument("--hydrants", type=int, default=8)
    parser.add_argument("--without", type=int, default=0)
    parser.add_argument("--no-ball", action="store_true")
    parser.add_argument("--shapeless-ghost", action="store_true")
    parser.add_argument("--model", default="")
    parser.add_argument("--id", default="")
    args = parser.parse_args()
    if args.kind == "fire-roads":
        print("\n".join(fire_roads()))
        return
    if args.kind == "ring-picture":
        print("\n".join(ring_picture(int(args.out))))
        return
    lines = fire_scene(args) if args.kind == "fire" else box_scene(args)
    with open(args.out, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
