#!/usr/bin/env python3
"""Equipment records of the test peer (Python 3, standard library only), written from the
protocol's description.

  EquipItemRequest (code 21, client to server): byte slot (1-9), uint16 item id, int16
      variant, byte durability
  UnequipItemRequest (code 22, client to server): byte slot
  EquipmentShown (code 23, server to client): int32 character id, then 6-byte records
      (byte slot, uint16 item id, int16 variant, byte durability); slot 255 refuses the
      equip of that item
  StateMarks (code 24, server to client): int32 character id, then mark bytes: a slot
      below 10 confirms its take-off, 10 and above send equipment back to the bags

Script lines:
  equipshown <id> <slot>:<item>:<variant>:<durability> ...   one code-23 record
  statemarks <id> <mark> ...                                   one code-24 record
  equipanswer <id>   from now on answer every equip request (21) with the code-23 record
                     of the same slot and item, and every take-off (22) with the code-24
                     mark of its slot; each request is noted decoded ("equip_request",
                     "unequip_request", or "equip_request_bad" with the reason)

Usage:
  equip_records.py decode-equip 06f92a03005a   (the fields of a code-21 payload as JSON)
"""

import json
import struct
import sys


def equip_shown(char_id, records):
    """Payload of code 23: records are (slot, item, variant, durability)."""
    out = struct.pack("<i", char_id)
    for slot, item, variant, durability in records:
        out += struct.pack("<BHhB", slot, item, variant, durability)
    return out


def state_marks(char_id, marks):
    """Payload of code 24."""
    return struct.pack("<i", char_id) + bytes(marks)


def decode_equip(payload):
    """The fields of an EquipItemRequest payload (without the code byte)."""
    if len(payload) != 6:
        raise ValueError("EquipItemRequest has 6 bytes after its code, not %d" % len(payload))
    slot, item, variant, durability = struct.unpack("<BHhB", payload)
    if not 1 <= slot <= 9:
        raise ValueError("slot %d is not 1-9" % slot)
    return {"slot": slot, "item": item, "variant": variant, "durability": durability}


def decode_unequip(payload):
    if len(payload) != 1 or not 1 <= payload[0] <= 9:
        raise ValueError("UnequipItemRequest has one slot byte 1-9")
    return {"slot": payload[0]}


def answer(code, body, char_id):
    """The notes and the (code, payload) answers of the peer for one client record."""
    notes, replies = [], []
    try:
        if code == 21:
            fields = decode_equip(body)
            notes.append(dict(fields, event="equip_request"))
            replies.append((23, equip_shown(char_id, [(fields["slot"], fields["item"], fields["variant"],
                                                       fields["durability"])])))
        elif code == 22:
            fields = decode_unequip(body)
            notes.append(dict(fields, event="unequip_request"))
            replies.append((24, state_marks(char_id, [fields["slot"]])))
    except (ValueError, struct.error) as e:
        notes.append({"event": "equip_request_bad", "code": code, "reason": str(e)})
    return notes, replies


def script_step(line):
    """The peer step of one of this module's lines, else None."""
    a = line.split()
    if a[0] == "equipshown":
        records = [tuple(int(v) for v in r.split(":")) for r in a[2:]]
        return ("send", 23, equip_shown(int(a[1]), records))
    if a[0] == "statemarks":
        return ("send", 24, state_marks(int(a[1]), [int(v) for v in a[2:]]))
    if a[0] == "equipanswer":
        return ("equipanswer", int(a[1]))
    return None


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) == 2 and argv[0] == "decode-equip":
        sys.stdout.write(json.dumps(decode_equip(bytes.fromhex(argv[1]))) + "\n")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
