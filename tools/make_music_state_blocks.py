#!/usr/bin/env python3
"""Writes the game music's saved-state blocks used by the tests as hex text
(tests/fixtures/music/state_le.hex and state_be.hex; `xxd -r -p` turns them
into bytes). Laid out field by field from the block's description, not from
the code that reads it: counts, lengths and float bit patterns are u32,
little-endian, or reversed in the big-endian copy; text bytes and one-byte
flags never are."""

import os
import struct
import sys


def block(big):
    order = ">" if big else "<"
    out = bytearray()

    def u32(v):
        out.extend(struct.pack(order + "I", v))

    def f32(v):
        out.extend(struct.pack(order + "f", v))

    def text(s):
        u32(len(s))
        out.extend(s.encode())

    def flag(b):
        out.append(1 if b else 0)

    def texts(items):
        u32(len(items))
        for s in items:
            text(s)

    def params(items):
        u32(len(items))
        for k, v in items:
            text(k)
            text(v)

    texts(["list", "here"])          # current sources, bottom first
    u32(1)                           # one sound over the music
    text("over6")
    f32(4.75)
    u32(4)                           # sources in name order
    text("here"); text("loop"); flag(1); params([("track", "m330"), ("only-here", "")]); flag(1)
    text("m330"); f32(1.5); flag(0)
    text("intro"); text("once"); flag(0); params([("track", "m550")]); flag(1)
    text("m550"); f32(0.0); flag(0); flag(1)
    text("list"); text("playlist"); flag(0); params([("m440", ""), ("m550", ""), ("delay", "3-8")]); flag(1)
    u32(0); f32(3.0); f32(8.0); u32(1); texts(["m550", "m440"])
    text("story"); text("once_and_play"); flag(0); params([("m440", ""), ("back", "m330")]); flag(1)
    texts([]); text("m330"); text("m440"); f32(0.75)
    return bytes(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "fixtures", "music")
    os.makedirs(folder, exist_ok=True)
    for name, big in (("state_le.hex", False), ("state_be.hex", True)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(block(big).hex() + "\n")


if __name__ == "__main__":
    main()
