#!/usr/bin/env python3
"""Item records of the test peer (Python 3, standard library only), written from the
protocol's description.

  game entry (code 30) bags: the item list of the entry, (uint16 id, int16 value word,
      uint8 item byte) per entry, named by the demo's items
  ItemUseRequest (code 11, client to server): int16 item id, int16 value word, byte
      slot (the item byte), byte option (the count, 1), int32 sequence value, check
      byte, int32 value
  PorterRequest80 (code 158, sub-code 80, client to server): byte effect number,
      byte 1, uint16 item id, int16 value word, byte item byte
  attribute weapon gained (code 50, sub-code 105, server to client): one 25-byte
      record: uint16 key (the weapon's value word), int32 owner id, uint16 item id,
      byte flags, attribute A kind and value bytes, attribute B kind and value bytes,
      byte (unused), byte points, uint16 proficiency, uint16 maximum durability,
      uint16 durability, uint16 base strength, uint16 martial art id

Entry states (0 free, 4 usable, 16 and above hidden, 19 being dropped, 20 on the
shortcut bar) are the client's own bookkeeping: the game entry carries none, so every
entry arrives in state 0.

Usage (prints the game entry's payload as hex for a "send 30" script line):
  item_records.py entry effect weapon:40960 summon-unset manual
  item_records.py decode-use 0b...   (prints the fields of a code-11 payload as JSON)
  item_records.py decode-pill 50...  (the fields of a code-158 sub-code-80 payload)
  item_records.py attribute-weapon KEY OWNER ITEM STRENGTH ATTACK ARMOUR DURABILITY
      (a code-50 payload gaining an attribute weapon with attack A and armour B points)
"""

import json
import struct
import sys

import role_records

# The demo's items: name -> (id, value word, item byte).
DEMO_ITEMS = {
    "weapon": (11010, 0, 100),
    "armour": (12010, 0, 50),
    "summon-unset": (23045, 0, 200),
    "summon-set": (23046, 7, 2),
    "effect": (28500, 0, 1),
    "manual": (28600, 0, 1),
    "food": (28601, 0, 1),
    "wood": (34010, 0, 1),
    "waist-pack": (40943, 0, 1),
    "dart": (11050, 0, 10),
    "salve": (28010, 0, 1),
    "fireworks": (28120, 0, 1),
    "recall": (28910, 0, 1),
    "restorative": (45010, 0, 1),
    "treasure-map": (28900, 0, 1),
    "pill": (28903, 0, 1),
    "exchange": (28950, 0, 1),
    "sea-heart": (58514, 0, 1),
    # An attribute weapon: its tooltip shows the record whose key is its value word.
    "attribute-sword": (15120, 3001, 100),
    # A gun without a load in its variant: the client refuses to put it on.
    "gun": (14901, 0, 100),
    # Crafting: the forging hammer opens the weapon categories, the ore is their material.
    "forge-hammer": (45417, 0, 50),
    "iron-ore": (44008, 0, 0),
    # The house-tax item: asks for the own plots, whose arrival opens the house-tax list.
    "house-tax": (63063, 0, 0),
    # Sky fireworks: a burst at the mouse and the map's short show.
    "sky-fireworks": (58424, 0, 1),
    # The sky lantern opens the lantern gift window.
    "sky-lantern": (40497, 0, 1),
    # The campfire arms its cursor, a click beside the avatar lights it (152/16); the owl
    # opens its errand list.
    "campfire": (45028, 0, 1),
    # The ghost pet's charm: shows the ghost pet's window.
    "ghost-charm": (45030, 0, 1),
    "owl": (58384, 0, 1),
    # The prospecting tool of the sun woods: refused until the advanced skill arrives (189/4),
    # then it opens the resource list.
    "prospect-tool": (45206, 0, 50),
    # The maze map: a press in the bag shows the maze's opened areas (169/98).
    "maze-map": (41004, 0, 1),
    # Line 1's coach ticket: the value word holds the boarding stop (bits 3-7), the number of
    # travellers (bits 8-10) and the alighting stop (bits 11-15); "ticket:WORD" sets it.
    "ticket": (38001, 0, 1),
    # A pill of the quick actions: "pill-stack:WORD" gives stacks of different words.
    "pill-stack": (28605, 0, 1),
    # The slot-machine ticket: its use opens the machine of its own nine prizes.
    "slot-ticket": (58991, 0, 1),
}


def entry_items(names):
    """The item list of a game entry: 'name' or 'name:word' per entry."""
    out = []
    for n in names:
        name, _, word = n.partition(":")
        item_id, value, byte = DEMO_ITEMS[name]
        out.append((item_id, int(word) if word else value, byte))
    return out


def decode_item_use(payload):
    """The fields of an ItemUseRequest payload (without the code byte)."""
    if len(payload) != 15:
        raise ValueError("ItemUseRequest has 15 bytes after its code, not %d" % len(payload))
    item_id, word, slot, option, seq = struct.unpack_from("<hhBBi", payload, 0)
    check = payload[10]
    (value,) = struct.unpack_from("<i", payload, 11)
    return {"item": item_id & 0xFFFF, "word": word & 0xFFFF, "slot": slot, "option": option,
            "sequence": seq, "check": check, "value": value}


def decode_pill_request(payload):
    """The fields of a PorterRequest80 payload (the sub-code first, without the code)."""
    if len(payload) != 8 or payload[0] != 80:
        raise ValueError("PorterRequest80 has sub-code 80 and 7 bytes after it")
    effect, start, item_id, word, byte = struct.unpack_from("<BBHhB", payload, 1)
    return {"sub": 80, "effect": effect, "start": start, "item": item_id, "word": word & 0xFFFF, "byte": byte}


def attribute_weapon(key, owner, item_id, strength, attack, armour, durability):
    """A code-50 payload (sub-code 105 first) with one second-kind weapon record."""
    record = struct.pack("<HiHBBBBBBBHHHHH", key, owner, item_id, 1, 15, attack, 16, armour, 0, 0, 0,
                         durability, durability, strength, 0)
    assert len(record) == 25
    return bytes([105]) + record


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not argv:
        sys.stderr.write(__doc__)
        return 2
    if argv[0] == "entry":
        payload = role_records.game_entry(0, entry_items(argv[1:]), None, None, {"Attr52": 50})
        sys.stdout.write(payload.hex() + "\n")
        return 0
    if argv[0] == "attribute-weapon":
        sys.stdout.write(attribute_weapon(*[int(a) for a in argv[1:8]]).hex() + "\n")
        return 0
    if argv[0] == "decode-use":
        sys.stdout.write(json.dumps(decode_item_use(bytes.fromhex(argv[1]))) + "\n")
        return 0
    if argv[0] == "decode-pill":
        sys.stdout.write(json.dumps(decode_pill_request(bytes.fromhex(argv[1]))) + "\n")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
