#!/usr/bin/env python3
"""Records of the item target modes and item lists for the test peer (Python 3, standard
library only), written from the protocol's description.

  game entry (code 30) with the own avatar on a map at (x, y) and items in the bags, each
      given as ID,WORD,BYTE
  CampfireLight (code 152, sub-code 16) and PlantSeed (152, 90), client to server:
      uint16 x, uint16 y of the map point
  ShipGoToSea (code 156, sub-code 54): uint16 x, uint16 y
  SectEnemyCatch (code 139, sub-code 3): int32 character id
  ItemRequest148 (code 148, sub-codes 12 and 23): int32 character id
  OwlSend (code 158, sub-code 51): byte line 1-4 (1-3 send the owl out, 4 calls it back)
  PlayerInfoRequest (code 158, sub-code 87): int32 player id, uint16 item id,
      int16 value word, byte item byte
  PillUse80 (code 158, sub-code 80): byte effect, byte 1, uint16 item id, int16 value
      word, byte item byte
  The other item-use messages (an "item entry" is uint16 item id, int16 value word, byte
  item byte; all little-endian):
      152/3 byte; 152/4, 152/5, 158/24, 158/64, 148/4, 150/10, 49/140: no fields;
      152/8, 152/10, 158/81, 158/82: item entry; 158/74: byte defence pill, byte 1;
      152/150: text; 148/17: uint16 item id (0 ends a watch);
      158/79: uint16 value; 158/83, 158/84: uint16 value, item entry;
      150/13: byte number; 159 "6": item entry; 163/21: uint16 purpose, item entry;
      49/175: byte 2; 138/10: uint16 item id, int16 value word, byte count;
      87/5, 87/6: int32 sequence, byte check; 155/64: uint16 item id, uint16 count;
      166/9: byte stone

Usage:
  item_target_records.py entry --map 9001 --x 250 --y 150 45028,0,1 58384,0,1
  item_target_records.py decode CODE HEX   (the fields of a client payload as JSON; HEX is
      the payload after the code byte, the sub-code first)
"""

import argparse
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ground_records  # noqa: E402
import role_records  # noqa: E402

ENTRY = ("item", "word", "byte")
# (code, sub-code) -> (name, layout after the sub-code, field names); 159's "sub-code" is
# the text's first byte.
FIXED_LAYOUTS = {
    (152, 3): ("misc3", "<B", ("value",)),
    (152, 4): ("misc4", "<", ()),
    (152, 5): ("misc5", "<", ()),
    (152, 8): ("misc8", "<HhB", ENTRY),
    (152, 10): ("misc10", "<HhB", ENTRY),
    (148, 4): ("common4", "<", ()),
    (148, 17): ("lookup", "<H", ("item",)),
    (158, 24): ("land24", "<", ()),
    (158, 64): ("evil_energy", "<", ()),
    (158, 74): ("defence_pill", "<BB", ("pill", "one")),
    (158, 79): ("form79", "<H", ("value",)),
    (158, 81): ("equip81", "<HhB", ENTRY),
    (158, 82): ("combine82", "<HhB", ENTRY),
    (158, 83): ("combine83", "<HHhB", ("value",) + ENTRY),
    (158, 84): ("combine84", "<HHhB", ("value",) + ENTRY),
    (150, 10): ("lantern10", "<", ()),
    (150, 13): ("lantern13", "<B", ("number",)),
    (159, 0x36): ("mall6", "<HhB", ENTRY),
    (163, 21): ("piece163", "<HHhB", ("purpose",) + ENTRY),
    (49, 140): ("image140", "<", ()),
    (49, 175): ("refine175", "<B", ("kind",)),
    (138, 10): ("wedding10", "<HhB", ("item", "word", "count")),
    (87, 5): ("scene87", "<iB", ("sequence", "check")),
    (87, 6): ("scene87", "<iB", ("sequence", "check")),
    (155, 64): ("feed64", "<HH", ("item", "count")),
    (166, 9): ("stone9", "<B", ("stone",)),
}

POINT_MESSAGES = {(152, 16): "campfire", (152, 90): "plant", (156, 54): "sea"}


def decode(code, payload):
    """The fields of a client payload (the sub-code first)."""
    sub = payload[0]
    body = payload[1:]
    if (code, sub) in POINT_MESSAGES:
        if len(body) != 4:
            raise ValueError("a map point has 4 bytes, not %d" % len(body))
        x, y = struct.unpack("<HH", body)
        return {"message": POINT_MESSAGES[(code, sub)], "x": x, "y": y}
    if (code, sub) in ((139, 3), (148, 12), (148, 23)):
        if len(body) != 4:
            raise ValueError("a character id has 4 bytes, not %d" % len(body))
        return {"message": "character", "sub": sub, "id": struct.unpack("<i", body)[0]}
    if (code, sub) == (158, 51):
        if len(body) != 1 or not 1 <= body[0] <= 4:
            raise ValueError("OwlSend carries one line byte 1-4")
        return {"message": "owl", "line": body[0]}
    if (code, sub) == (158, 87):
        if len(body) != 9:
            raise ValueError("PlayerInfoRequest has 9 bytes, not %d" % len(body))
        player, item, word, byte = struct.unpack("<iHhB", body)
        return {"message": "pursuit", "player": player, "item": item, "word": word & 0xFFFF, "byte": byte}
    if (code, sub) == (158, 80):
        if len(body) != 7 or body[1] != 1:
            raise ValueError("PillUse80 has 7 bytes, the second 1")
        effect, _, item, word, byte = struct.unpack("<BBHhB", body)
        return {"message": "pill", "effect": effect, "item": item, "word": word & 0xFFFF, "byte": byte}
    layout = FIXED_LAYOUTS.get((code, sub))
    if layout is not None:
        name, fmt, fields = layout
        if len(body) != struct.calcsize(fmt):
            raise ValueError("%s has %d bytes, not %d" % (name, struct.calcsize(fmt), len(body)))
        out = {"message": name}
        out.update(zip(fields, struct.unpack(fmt, body)))
        if name == "scene87":
            out["sub"] = sub
        return out
    if (code, sub) == (152, 150):
        return {"message": "text150", "text": body.hex()}
    raise ValueError("no decoder for %d/%d" % (code, sub))


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv and argv[0] == "decode":
        # One or more code and payload pairs, one line each: a test decodes its whole
        # table in one start.
        for code, payload in zip(argv[1::2], argv[2::2]):
            sys.stdout.write(json.dumps(decode(int(code), bytes.fromhex(payload))) + "\n")
        return 0
    p = argparse.ArgumentParser()
    p.add_argument("kind", choices=["entry"])
    p.add_argument("items", nargs="*")
    p.add_argument("--map", type=int, default=9001)
    p.add_argument("--x", type=int, default=250)
    p.add_argument("--y", type=int, default=150)
    a = p.parse_intermixed_args(argv)
    items = [tuple(int(v) for v in t.split(",")) for t in a.items]
    payload = role_records.game_entry(items=items, enter_block=ground_records.enter_block(a.map, a.x, a.y))
    sys.stdout.write(payload.hex() + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
