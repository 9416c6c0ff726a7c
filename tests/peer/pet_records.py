#!/usr/bin/env python3
"""The pet requests of the client (code 151) as the test peer reads them (Python 3,
standard library only), written from the pet status window's message table:

  8  PetRename     the new name, raw bytes to the end
  12 PetAbandon    byte: place of the active pet (1-5)
  13 PetFeed       uint16: feed item id
  14 PetFeed14     nothing (feed item 54010)
  15 PetFeed15     uint16: feed item id (54009)
  16 PetPunish     nothing
  17 PetScold      nothing
  23 PetTradeItem  byte: 1 put on the pet trade's table, 2 take back; then records of
                   6 bytes: uint16 item id, uint16 variant, byte item byte, byte 1
  25 PetRequest25  nothing (the status window opens)
  35 PetRequest35  nothing (the pet goes out on its errand)

Usage (prints one JSON object; the payload is the record after its code, as hex):
  pet_records.py decode 0d51d2
"""

import json
import struct
import sys

NAMES = {8: "PetRename", 12: "PetAbandon", 13: "PetFeed", 14: "PetFeed14", 15: "PetFeed15",
         16: "PetPunish", 17: "PetScold", 23: "PetTradeItem", 25: "PetRequest25", 35: "PetRequest35"}


def decode(payload):
    """The fields of one code-151 pet request; {"error": ...} for a malformed one."""
    if not payload:
        return {"error": "empty"}
    sub, rest = payload[0], payload[1:]
    if sub not in NAMES:
        return {"error": "sub-code %d is no pet status request" % sub}
    out = {"name": NAMES[sub]}
    if sub == 8:
        out["text"] = rest.decode("gbk", errors="replace")
        out["bytes"] = len(rest)
    elif sub == 12:
        if len(rest) != 1:
            return {"error": "PetAbandon takes one byte"}
        out["place"] = rest[0]
    elif sub in (13, 15):
        if len(rest) != 2:
            return {"error": "%s takes a uint16" % NAMES[sub]}
        out["item"] = struct.unpack("<H", rest)[0]
    elif sub == 23:
        if not rest or rest[0] not in (1, 2) or len(rest) < 7 or (len(rest) - 1) % 6:
            return {"error": "PetTradeItem takes an action byte 1 or 2 and whole 6-byte records"}
        out["action"] = rest[0]
        out["records"] = [{"item": i, "variant": v, "itemByte": b, "last": last}
                          for i, v, b, last in struct.iter_unpack("<HHBB", rest[1:])]
    elif rest:
        return {"error": "%s takes nothing" % NAMES[sub]}
    return out


def main(argv):
    if len(argv) != 3 or argv[1] != "decode":
        print(__doc__, file=sys.stderr)
        return 2
    print(json.dumps(decode(bytes.fromhex(argv[2])), sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
