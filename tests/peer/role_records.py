#!/usr/bin/env python3
"""Builders of the own character's server records for the test peer's scripts (Python 3,
standard library only), written from the record's field table.

  game entry (code 30): int32 game clock, item list (uint16 n, n x (uint16 id, int16
      variant, uint8 durability)), nine equipment items, the avatar's 50-byte block, the
      901-byte attribute block
  own character update (code 159): the 50-byte block, then the attribute block up to
      offset 878
  123 / 114 / 118: records of (number) / (kind, index) / (table, index, field), each
      followed by the 5-byte value (selector 0 signed, 1 unsigned; 32 bits)

Attributes are given by name; 69 and 80 are written with their +2000 bias.

Usage (prints the payload as hex for a "send" script line):
  role_records.py entry --clock 96 --item 3001,0,50 --equip 6=3002,7,50 --set Attr69=-10
  role_records.py update --set Money=100
  role_records.py attrs 30=5 69=-10
  role_records.py indexed 62,27=-3
  role_records.py table 100,0,3=0 181,0,5=0
"""

import argparse
import struct
import sys

FULL_BLOCK = 901
SHORT_BLOCK = 879
ENTER_BLOCK = 50

# name: (offset, struct format) of the attribute block.
FIELDS = {
    "JingMax": (0, "<H"), "Jing": (2, "<H"), "QiMax": (4, "<i"), "Qi": (8, "<i"),
    "ShenMax": (12, "<H"), "Shen": (14, "<H"), "Neili": (16, "<i"), "NeiliMax": (20, "<i"),
    "Attr30": (24, "<B"), "Attr31": (25, "<B"), "Attr32": (26, "<B"), "Attr33": (27, "<B"),
    "Attr34": (28, "<B"), "Attr35": (29, "<B"), "Attr36": (30, "<B"), "Attr37": (31, "<B"),
    "StudyPoints": (32, "<H"), "Attr41": (34, "<i"), "Attr42": (38, "<i"), "Attr43": (42, "<I"),
    "Attr44": (46, "<i"), "Attr45": (50, "<i"), "Attr46": (54, "<i"), "Attr47": (58, "<i"),
    "Attr48": (62, "<i"), "Attr50": (66, "<H"), "Attr51": (68, "<H"), "Attr52": (70, "<B"),
    "Attr53": (71, "<H"), "Attr54": (73, "<B"), "Attr55": (74, "<i"), "Attr56": (78, "<B"),
    "Attr57": (79, "<i"), "Attr58": (83, "<i"), "Money": (87, "<I"), "Attr61": (91, "<I"),
    "Gender": (145, "<B"), "SectId": (146, "<H"), "Attr66": (148, "<i"), "Attr67": (152, "<i"),
    "Attr68": (156, "<I"), "Attr69": (160, "<H"), "GangId": (162, "<H"), "Attr75": (164, "<H"),
    "Attr73": (166, "<B"), "Attr74": (167, "<i"), "Attr80": (171, "<H"), "Attr81": (173, "<i"),
    "Attr82": (177, "<B"), "Attr83": (178, "<i"), "Attr84": (182, "<B"),
    "SpecialSkillLevel": (303, "<H"), "SpecialSkillExp": (305, "<i"), "Attr172": (309, "<H"),
    "Attr173": (311, "<i"), "Attr175": (315, "<B"), "MartialArtCount": (316, "<B"),
    "Attr230": (516, "<B"), "Attr231": (517, "<B"), "Attr250": (518, "<B"), "Attr251": (519, "<B"),
    "Attr252": (520, "<I"), "Attr253": (524, "<I"), "Attr254": (528, "<I"), "Attr255": (532, "<I"),
    "Attr247": (536, "<I"), "Attr248": (540, "<I"), "Attr249": (544, "<I"),
    "Attr238": (548, "<B"), "Attr239": (549, "<B"), "Attr245": (550, "<B"), "Attr246": (551, "<i"),
    "Attr372": (555, "<i"), "GameByte879": (879, "<B"), "GameMaster": (880, "<B"),
    "TailValue882": (882, "<Q"), "HelperEnable": (890, "<i"), "ServerNumber": (894, "<i"),
    "PaymentPageSwitch": (898, "<H"),
}
for k in range(28):
    FIELDS["Status%d" % k] = ((95 + 2 * k) if k <= 20 else (865 + 2 * (k - 21)), "<h")
for k in range(15):
    FIELDS["EquippedArt%d" % k] = (183 + 2 * k, "<H")
    FIELDS["SkillLevel%d" % k] = (213 + 6 * k, "<H")
    FIELDS["SkillExp%d" % k] = (215 + 6 * k, "<i")
for k in range(11):
    FIELDS["TrainedLevel%d" % k] = (461 + 5 * k, "<B")
    FIELDS["TrainedExp%d" % k] = (462 + 5 * k, "<i")
for k in range(50):
    base = 317 + 9 * k if k < 16 else 559 + 9 * (k - 16)
    FIELDS["ArtLevel%d" % k] = (base + 1, "<H")
    FIELDS["ArtExp%d" % k] = (base + 3, "<i")
    FIELDS["ArtId%d" % k] = (base + 7, "<H")
BIASED = {"Attr69", "Attr80"}


def attribute_block(values, size):
    block = bytearray(size)
    for name, value in values.items():
        offset, fmt = FIELDS[name]
        if offset + struct.calcsize(fmt) > size:
            raise ValueError("%s lies past a %d-byte block" % (name, size))
        struct.pack_into(fmt, block, offset, value + 2000 if name in BIASED else value)
    return bytes(block)


def item(item_id, variant=0, durability=0):
    return struct.pack("<HhB", item_id, variant, durability)


def game_entry(clock=0, items=(), equipment=None, enter_block=None, values=None):
    """Payload of code 30. equipment: {slot 1..9: (id, variant, durability)}."""
    out = struct.pack("<i", clock) + struct.pack("<H", len(items))
    out += b"".join(item(*i) for i in items)
    equipment = equipment or {}
    out += b"".join(item(*equipment.get(slot, (0, 0, 0))) for slot in range(1, 10))
    out += enter_block if enter_block is not None else bytes(ENTER_BLOCK)
    return out + attribute_block(values or {}, FULL_BLOCK)


def entry_check_value(code, payload):
    """The own character's 8-byte value in a game entry (code 30): the raw bytes at offset
    882 of its attribute block as a little-endian number, whose high four bytes check
    bytes 0, 2, 3 and 4 take in. None for another code or an entry without that offset."""
    if code != 30 or len(payload) < 6:
        return None
    n = struct.unpack_from("<H", payload, 4)[0]
    at = 6 + 5 * n + 45 + ENTER_BLOCK + 882
    if len(payload) < at + 8:
        return None
    return struct.unpack_from("<Q", payload, at)[0]


def own_update(enter_block=None, values=None):
    """Payload of code 159."""
    block = enter_block if enter_block is not None else bytes(ENTER_BLOCK)
    return block + attribute_block(values or {}, SHORT_BLOCK)


def value5(v):
    return struct.pack("<Bi", 0, v) if v < 0 else struct.pack("<BI", 1, v)


def own_attributes(records):
    return b"".join(struct.pack("<B", n) + value5(v) for n, v in records)


def own_indexed(records):
    return b"".join(struct.pack("<BB", k, i) + value5(v) for k, i, v in records)


def own_table(records):
    return b"".join(struct.pack("<BBB", t, i, f) + value5(v) for t, i, f, v in records)


def _pairs(texts):
    out = []
    for text in texts:
        key, value = text.split("=")
        out.append([int(x) for x in key.split(",")] + [int(value)])
    return out


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("kind", choices=["entry", "update", "attrs", "indexed", "table"])
    p.add_argument("records", nargs="*")
    p.add_argument("--clock", type=int, default=0)
    p.add_argument("--item", action="append", default=[])
    p.add_argument("--equip", action="append", default=[])
    p.add_argument("--set", action="append", default=[])
    a = p.parse_args(argv)
    values = {}
    for s in a.set:
        name, value = s.split("=")
        values[name] = int(value)
    if a.kind == "entry":
        items = [tuple(int(x) for x in i.split(",")) for i in a.item]
        equipment = {}
        for e in a.equip:
            slot, rest = e.split("=")
            equipment[int(slot)] = tuple(int(x) for x in rest.split(","))
        payload = game_entry(a.clock, items, equipment, None, values)
    elif a.kind == "update":
        payload = own_update(None, values)
    elif a.kind == "attrs":
        payload = own_attributes(_pairs(a.records))
    elif a.kind == "indexed":
        payload = own_indexed(_pairs(a.records))
    else:
        payload = own_table(_pairs(a.records))
    sys.stdout.write(payload.hex() + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
