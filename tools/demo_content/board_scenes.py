#!/usr/bin/env python3
"""Writes the scene XML of the board minigames: the doll and clown plates
("ce_l1_3_minigame_wire"), the coloured balls ("ce_l3_2_minigames_balls")
and the bride and fiance grid ("l9_2_minigames_bridal" with its grid
layout). Same arguments, same bytes.

  board_scenes.py wire OUT [--without NAME]
  board_scenes.py balls OUT [--without NAME]
  board_scenes.py bridal OUT [--without NAME]
  board_scenes.py bridal-layout OUT [--starts N]
  board_scenes.py wire|balls|bridal OUT --model M   (the demo's scenes)
  board_scenes.py wire-picture|bridal-picture -     (ImageMagick draw
                                                    arguments of the boards)

Scene units are pixels at the development start, y up, centred. Every
picture is the tests' 80 x 80 "ispy_box.item" quad (scaled) with its
collision shape where it is clicked; clips ride on a child "<name>_clip"
with the "window.still" motion, so that playing them leaves the object
where the minigame put it. --without leaves one object out.

With --model the scenes use the demo's parts of that model ("g_wire_*",
"g_ball_*", "g_bridal_*", the carrier's track "ball_carrier") and a title;
the bride grid's anchor is then the 56 x 56 "bridal_cell" (cells step 58).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from minigame_scenes import ITEM, clips, geometry, matrix, title_line  # noqa: E402

# The plates: a ring of eight round the hub 12, and four spokes (0, 4, 7, 11).
WIRE_PLATES = [(-300, 160), (-150, 80), (0, 160), (150, 80), (300, 160), (-220, -40), (220, -40),
               (-300, -220), (-150, -140), (0, -200), (150, -140), (300, -220), (0, -30)]
WIRE_PIECES = [("cat00", 4), ("cat01", 6), ("cat02", 11), ("bird00", 0), ("bird01", 5), ("bird02", 7)]

# The bride grid, rows from the top.
BRIDAL_LAYOUT = ["a o o o o f", "s o o o o o", "o 1 o o o o", "s o o o o f"]
BRIDAL_ANCHOR = (-100, 60)
BRIDAL_STEP = 42
# Templates wait far right of the screen; the minigame places its copies.
TEMPLATE_X = 2000


class Scene:
    def __init__(self, without):
        self.without = set(without or [])
        self.lines = []

    def add(self, name, lines):
        if name not in self.without:
            self.lines += lines

    def quad(self, name, x, y, z, scale, shape=False, clip_names=(), length=lambda n: 0.2, children=(),
             extra=""):
        head = geometry(name, ITEM, matrix(x, y, z, scale), ITEM if shape else None, extra)
        inner = list(children)
        if clip_names:
            inner += clips(name, clip_names, length, "\t\t")
        if not inner:
            self.add(name, [head + "/>"])
        else:
            self.add(name, [head + ">"] + inner + ["\t</geometry>"])

    def text(self, comment):
        return ["<scene>", "\t<!-- Written by tools/demo_content/board_scenes.py: %s -->" % comment] + self.lines + ["</scene>"]


def wire_scene(args):
    s = Scene(args.without)
    for n, (x, y) in enumerate(WIRE_PLATES):
        s.quad("plate%02d" % n, x, y, 0, 0.5)
        s.add("click%02d" % n, ['\t<object name="click%02d" collision="ispy_box.item" local="%s"/>' % (n, matrix(x, y, -1, 0.5))])
        s.add("light%02d" % n, ['\t<object name="light%02d" local="%s">' % (n, matrix(x, y, -2))] +
              clips("light%02d" % n, ["light_on", "light_off"], lambda c: 0.2, "\t\t") + ["\t</object>"])
    for name, plate in WIRE_PIECES:
        x, y = WIRE_PLATES[plate]
        s.quad(name, x, y, -10, 0.4, clip_names=["light_on", "light_off", "attack"],
               length=lambda c: 0.4 if c == "attack" else 0.2)
    s.add("finish", clips("finish", ["finish"], lambda c: 0.5, "\t"))
    return s.text("thirteen plates, clowns cat00..02 and dolls bird00..02 on their start plates")


def balls_scene(args):
    s = Scene(args.without)
    for k, x in enumerate((-150, 0, 150)):
        s.quad("hole_%d" % (k + 1), x, 200, -1, 0.5, shape=True)
    s.quad("free", 300, -100, -1, 0.5, shape=True)
    s.quad("lever", -300, -100, -1, 0.5, shape=True, clip_names=["down_level"], length=lambda c: 0.3)
    moves = ["move%d_%d_to_%d" % (line, level, level + 1) for line in (1, 2, 3) for level in range(4)]
    s.add("ball_parent", ['\t<object name="ball_parent" motion="window.still" local="%s">' % matrix(0, 0, -5)] +
          ['\t\t<add_motion name="%s" first="0" last="4" length="0.25"/>' % n for n in moves + ["end", "start_game"]] +
          ["\t</object>"])
    for n, kind in enumerate(("blue", "red", "gold", "black")):
        name = "ball_" + kind
        grip = ['\t\t<object name="%s_grip" local="%s"/>' % (name, matrix(10, 5))]
        s.quad(name, TEMPLATE_X, 100 * n, -5, 0.4, children=grip)
    return s.text("three holes, the free place, the lever, the carrier and four ball templates")


def bridal_cell_centre(column, row):
    ax, ay = BRIDAL_ANCHOR
    dc, dr = column, -row
    q = lambda n: int(n / 3)
    return (ax - 3 + dc * BRIDAL_STEP + 2 * q(dc), ay + dr * BRIDAL_STEP + 2 * q(dr))


def bridal_scene(args):
    s = Scene(args.without)
    s.quad("anchor", BRIDAL_ANCHOR[0], BRIDAL_ANCHOR[1], 0, 0.5)
    s.quad("enemy", TEMPLATE_X, 0, -8, 0.4, clip_names=["move_%d_%d" % (a, a + 1) for a in range(4)],
           length=lambda c: 0.3)
    s.quad("light_square", TEMPLATE_X, 100, -4, 0.5)
    for name, row in (("bride", 1), ("fiance", 3)):
        x, y = bridal_cell_centre(0, row)
        light = ['\t\t<geometry name="light" model="ispy_box.item" local="%s"/>' % matrix(0, 0, -1, 1.1)]
        s.quad(name, x, y, -10, 0.4, clip_names=["finish"], length=lambda c: 0.3, children=light)
        s.quad(name + "_finish", 350, 150 if name == "bride" else 50, -1, 0.4, clip_names=["finish"],
               length=lambda c: 0.3)
    s.quad("button", 300, -150, -1, 0.5, shape=True)
    s.quad("light_final", 350, -50, -1, 0.4, clip_names=["finish"], length=lambda c: 0.3)
    s.add("finish", clips("finish", ["finish", "click"], lambda c: 0.5 if c == "finish" else 0.1, "\t"))
    return s.text("the 40 x 40 anchor (cells step 42), the enemy and light square templates, the figures")


def bridal_layout(args):
    rows = list(BRIDAL_LAYOUT)
    if args.starts > 2:
        rows.append(" ".join(["s"] * (args.starts - 2)))
    out = ["<layout>", "\t<grid>"]
    out += ['\t\t<row val="%s"/>' % r for r in rows]
    out += ["\t</grid>", "</layout>"]
    return out


# The demo's bride grid: its anchor cell's centre, the board picture's
# centre and size.
DEMO_BRIDAL_ANCHOR = (-150, 90)
DEMO_BRIDAL_STEP = 58
DEMO_BRIDAL_BOARD = (-7, 2, 440, 320)
# The demo's carrier: the first key of each move (see demo_content_writer).
DEMO_BALL_MOVES = ["move%d_%d_to_%d" % (line, level, level + 1) for line in (1, 2, 3) for level in range(4)]


def part(name, model, piece, x, y, z, shape=None, inner=(), extra=""):
    head = geometry(name, "%s.g_%s" % (model, piece), matrix(x, y, z), "%s.%s" % (model, shape) if shape else None,
                    extra)
    return [head + "/>"] if not inner else [head + ">"] + list(inner) + ["\t</geometry>"]


def demo_wire(args):
    m = args.model
    out = part("board", m, "wire_board", 0, 0, 5)
    for n, (x, y) in enumerate(WIRE_PLATES):
        out.append('\t<object name="plate%02d" local="%s"/>' % (n, matrix(x, y, 0)))
        out.append('\t<object name="click%02d" collision="%s.wire_plate" local="%s"/>' % (n, m, matrix(x, y, -1)))
        out += part("light%02d" % n, m, "wire_light", x, y, -2)
    for name, plate in WIRE_PIECES:
        x, y = WIRE_PLATES[plate]
        look = "wire_clown" if name.startswith("cat") else "wire_doll"
        glow = ['\t\t<geometry name="glow" model="%s.g_wire_glow" local="%s"/>' % (m, matrix(0, 0, 1))]
        out += part(name, m, look, x, y, -10, inner=glow)
    return ["<scene>", "\t<!-- Written by tools/demo_content/board_scenes.py: the clowns (red) and the dolls"
            " (blue) change sides over the plates; a piece that stops beside one of the other kind is"
            " sent back. -->"] + out + title_line("ce_l1_3_minigame_wire", 230) + ["</scene>"]


def demo_balls(args):
    m = args.model
    out = part("board", m, "balls_board", 0, 0, 5)
    for k, x in enumerate((-150, 0, 150)):
        out.append('\t<object name="hole_%d" collision="%s.ball_hole" local="%s"/>' % (k + 1, m, matrix(x, 170, -1)))
    out.append('\t<object name="free" collision="%s.ball_free" local="%s"/>' % (m, matrix(280, -140, -1)))
    out += part("lever", m, "ball_lever", -300, -120, -1, shape="ball_lever")
    out.append('\t<object name="ball_parent" motion="%s.ball_carrier" local="%s">' % (m, matrix(280, -140, 0)))
    for n, name in enumerate(DEMO_BALL_MOVES + ["end", "start_game"]):
        out.append('\t\t<add_motion name="%s" first="%d" last="%d" length="%s"/>'
                   % (name, 2 * n, 2 * n + 1, "0.6" if name == "start_game" else "0.25"))
    out.append("\t</object>")
    for n, kind in enumerate(("blue", "red", "gold", "black")):
        name = "ball_" + kind
        grip = ['\t\t<object name="%s_grip" local="%s"/>' % (name, matrix(0, 0, 0))]
        out += part(name, m, name, TEMPLATE_X, 100 * n, -10, inner=grip)
    return ["<scene>", "\t<!-- Written by tools/demo_content/board_scenes.py: take the free ball (right) and"
            " drop it into a tube; gold left, blue middle, red right wins; the lever resets. -->"] + out + \
        title_line("ce_l3_2_minigames_balls", 230) + ["</scene>"]


def demo_bridal_centre(column, row):
    ax, ay = DEMO_BRIDAL_ANCHOR
    q = lambda n: int(n / 3)
    return (ax - 3 + column * DEMO_BRIDAL_STEP + 2 * q(column), ay - row * DEMO_BRIDAL_STEP + 2 * q(-row))


def demo_bridal(args):
    m = args.model
    bx, by, _, _ = DEMO_BRIDAL_BOARD
    out = part("board", m, "bridal_board", bx, by, 5)
    out += part("anchor", m, "bridal_cell", DEMO_BRIDAL_ANCHOR[0], DEMO_BRIDAL_ANCHOR[1], 4, extra=' visible="0"')
    out += part("enemy", m, "bridal_guard", TEMPLATE_X, 0, -8)
    out += part("light_square", m, "bridal_target", TEMPLATE_X, 100, -4)
    for name, row, goal_y in (("bride", 1, 110), ("fiance", 3, 30)):
        x, y = demo_bridal_centre(0, row)
        light = ['\t\t<geometry name="light" model="%s.g_bridal_ring" local="%s"/>' % (m, matrix(0, 0, 1))]
        out += part(name, m, "bridal_" + name, x, y, -10, inner=light)
        # The goal's ring beside the board holds a small token of whose it is.
        token = ['\t\t<geometry name="whose" model="%s.g_bridal_%s" local="%s"/>'
                 % (m, name, "0.6 0 0 0 0.6 0 0 0 1 0 0 -1")]
        out += part(name + "_finish", m, "bridal_goal", 300, goal_y, -1, inner=token)
    out += part("button", m, "bridal_reset", 300, -120, -1, shape="bridal_reset")
    out += part("light_final", m, "bridal_final", 0, -170, -1)
    return ["<scene>", "\t<!-- Written by tools/demo_content/board_scenes.py: the bride (white) and the fiance"
            " (blue) step to the gold goals past the guard, who turns after every step. -->"] + out + \
        title_line("l9_2_minigames_bridal", 230) + ["</scene>"]


def wire_picture():
    """The plates' board (800 x 500, centred): paths, then the plates."""
    at = lambda n: (WIRE_PLATES[n][0] + 400, 250 - WIRE_PLATES[n][1])
    out = ["-stroke", "#8A7A5A", "-strokewidth", "8"]
    paths = [(0, 1), (1, 5), (1, 2), (2, 3), (3, 4), (3, 6), (5, 8), (6, 10), (7, 8), (8, 9), (9, 10), (10, 11),
             (1, 12), (3, 12), (8, 12), (10, 12)]
    for a, b in paths:
        out += ["-draw", "line %d,%d %d,%d" % (at(a) + at(b))]
    out += ["-fill", "#5A5060", "-stroke", "#C8B890", "-strokewidth", "3"]
    for n in range(len(WIRE_PLATES)):
        x, y = at(n)
        out += ["-draw", "circle %d,%d %d,%d" % (x, y, x, y - 26)]
    return out


def bridal_picture():
    """The bride grid's board: its cells by kind at their places."""
    bx, by, w, h = DEMO_BRIDAL_BOARD
    fills = {"o": "#6A5A4A", "a": "#6A5A4A", "f": "#C8A040", "s": "#7A8AA0"}
    out = ["-stroke", "#2A1C10", "-strokewidth", "2"]
    for row, text in enumerate(BRIDAL_LAYOUT):
        for column, c in enumerate(text.split()):
            x, y = demo_bridal_centre(column, row)
            px, py = x - bx + w / 2, h / 2 - (y - by)
            out += ["-fill", fills.get(c, "#3A2A2A"), "-draw", "rectangle %d,%d %d,%d" % (px - 27, py - 27, px + 27, py + 27)]
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["wire", "balls", "bridal", "bridal-layout", "wire-picture",
                                         "bridal-picture"])
    parser.add_argument("out")
    parser.add_argument("--without", action="append")
    parser.add_argument("--starts", type=int, default=2)
    parser.add_argument("--model")
    args = parser.parse_args()
    if args.kind.endswith("-picture"):
        print("\n".join(wire_picture() if args.kind == "wire-picture" else bridal_picture()))
        return
    makers = {"wire": wire_scene, "balls": balls_scene, "bridal": bridal_scene}
    if args.model:
        makers = {"wire": demo_wire, "balls": demo_balls, "bridal": demo_bridal}
    makers["bridal-layout"] = bridal_layout
    lines = makers[args.kind](args)
    with open(args.out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
