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
    raise ValueError("no decoder for %d/%d" % (code, sub))


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv and argv[0] == "decode":
        sys.stdout.write(json.dumps(decode(int(argv[1]), bytes.fromhex(argv[2]))) + "\n")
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
