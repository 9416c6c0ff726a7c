#!/usr/bin/env python3
"""Tile-map records for the test peer's scripts and the client's tests (Python 3, standard
library only), written from the map file description:

  the own avatar's 50-byte block of the game entry with its id (int32 at 0), name (length
  byte at 4, up to 16 bytes), map id (uint16 at 38) and position (uint16 x at 42, uint16 y at 46);
  a tile-map entry after expansion: uint16 W, uint16 H, two step bytes (+128), W x H cell
  records of 5 bytes column by column, four counted lists of 12-byte objects, 8 reserved
  bytes and the block image (241 x 1,441 bytes, sub-cell (u, v) at byte (u // 8) * 1441 + v,
  bit 0x80 >> (u % 8));
  a sea grid (38,400 bytes, cell (c, r) at byte (c // 8) * 480 + r, bit 1 << (c % 8)).

Usage:
  ground_records.py entry --map 9001 --x 400 --y 300 [--clock Q] [--attr30 N] [--value NAME=V ...] [--equip SLOT=ID,V,D ...]
                        [--name NAME --id N]
                                                       game-entry payload (code 30) as hex
       (--value Attr231=2 ... sets fields of the attribute block)
  ground_records.py grid W H --block U,V ... --sea C,R ...
      two lines of hex: the expanded map entry (ground code 44), then the sea grid
  ground_records.py died --id N --map 9001 --x X --y Y
      the own character's death record (code 29): int32 id, no remains (four uint16 0), an
      empty item list, the avatar's block at (X, Y), the 879-byte attribute block
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import role_records  # noqa: E402

BLOCK_ROWS = 1441
BLOCK_BYTES = 241 * BLOCK_ROWS
SEA_BYTES = 38400


def enter_block(map_id, x, y, name=b"", char_id=0):
    """name: the own character's name (GBK bytes, at most 16), as a server sends it."""
    block = bytearray(role_records.ENTER_BLOCK)
    struct.pack_into("<i", block, 0, char_id)
    name = name[:16]
    block[4] = len(name)
    block[5:5 + len(name)] = name
    struct.pack_into("<H", block, 38, map_id)
    struct.pack_into("<H", block, 42, x)
    struct.pack_into("<H", block, 46, y)
    return bytes(block)


def block_image(subcells):
    image = bytearray(BLOCK_BYTES)
    for u, v in subcells:
        image[(u // 8) * BLOCK_ROWS + v] |= 0x80 >> (u % 8)
    return bytes(image)


def sea_grid(cells):
    grid = bytearray(SEA_BYTES)
    for c, r in cells:
        grid[(c // 8) * 480 + r] |= 1 << (c % 8)
    return bytes(grid)


def map_entry(width, height, blocked=(), code=44, lists=((), (), (), ())):
    out = struct.pack("<HHBB", width, height, 1 + 128, 1 + 128)
    out += bytes([code, 0, 0, 0, 0]) * (width * height)
    for objects in lists:
        out += struct.pack("<I", len(objects))
        out += b"".join(struct.pack("<Iii", *o) for o in objects)
    return out + bytes(8) + block_image(blocked)


def _pair(text):
    a, b = text.split(",")
    return int(a), int(b)


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("kind", choices=["entry", "grid", "died"])
    p.add_argument("size", nargs="*", type=int)
    p.add_argument("--map", type=int, default=9001)
    p.add_argument("--x", type=int, default=400)
    p.add_argument("--y", type=int, default=300)
    p.add_argument("--block", action="append", default=[])
    p.add_argument("--sea", action="append", default=[])
    p.add_argument("--items", default="", help="the demo's items in the bags, comma-separated names")
    p.add_argument("--clock", type=int, default=0, help="the game clock in quarters (0: the night's first hour)")
    p.add_argument("--attr30", type=int, default=0, help="the own character's value 30 (its carrying)")
    p.add_argument("--value", action="append", default=[], help="NAME=VALUE of the attribute block, repeatable")
    p.add_argument("--name", default="", help="the own character's name in the avatar's block (GBK)")
    p.add_argument("--id", type=int, default=0, help="the own character's id in the avatar's block")
    p.add_argument("--equip", action="append", default=[],
                   help="SLOT=ID,VARIANT,DURABILITY of the nine worn items (slot 6 the weapon), repeatable")
    a = p.parse_args(argv)
    if a.kind == "entry":
        import item_records
        items = item_records.entry_items([n for n in a.items.split(",") if n])
        values = {k: int(v) for k, v in (t.split("=") for t in a.value)}
        if a.attr30:
            values["Attr30"] = a.attr30
        equipment = {}
        for e in a.equip:
            slot, rest = e.split("=")
            equipment[int(slot)] = tuple(int(x) for x in rest.split(","))
        payload = role_records.game_entry(clock=a.clock, items=items, equipment=equipment,
                                          enter_block=enter_block(a.map, a.x, a.y, a.name.encode("gbk"), a.id),
                                          values=values or None)
        sys.stdout.write(payload.hex() + "\n")
    elif a.kind == "died":
        # Code 29 for the own character: its id, no remains (kind and three values 0), an
        # empty item list, the avatar's block where it stands now, the attribute block.
        payload = struct.pack("<i4H", a.id, 0, 0, 0, 0) + struct.pack("<H", 0)
        payload += enter_block(a.map, a.x, a.y, a.name.encode("gbk"), a.id)
        payload += role_records.attribute_block({}, role_records.SHORT_BLOCK)
        sys.stdout.write(payload.hex() + "\n")
    else:
        width, height = a.size
        sys.stdout.write(map_entry(width, height, [_pair(b) for b in a.block]).hex() + "\n")
        sys.stdout.write(sea_grid([_pair(s) for s in a.sea]).hex() + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
