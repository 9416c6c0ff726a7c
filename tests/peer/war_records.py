#!/usr/bin/env python3
"""War-mode records for the test peer's scripts and the client's tests (Python 3, standard
library only), written from the war protocol's description, independently of the
client's code.

Server to client: code 252, a sub-code byte 0..54 and its fields (integers little-endian;
an id is an int32 player id, or a unit id of 100,000,000 + side-2 slot * 100,000 + NPC
kind). Entry sizes: 2 (6, once), 3 (mode; mode 2: n, n x (id, hero), m, m x (id, hero);
modes 1, 3: repeated (id, hero)), 4 (mode, then repeated 76: id, 48-byte stats, 16-byte
life, 8-byte cell), 5 (52), 6 (76), 7 (20), 8 to 10 (8), 11 (22), 12 to 18 (8), 19 (5),
20 (6), 21 (7), 22 (12), 23 (7, once), 24 (14, once), 25 (10, once), 26 (8, once), 27 (7),
28 (10, once), 29 (1, once), 30 (4, once), 31 (7, once), 32 (6, once), 33 (9, once),
34 (8, once), 35 (34, once), 36 and 37 (94), 38 (24), 39 (7), 40 (none), 41 (6),
42 (5, once), 43 (16), 44 (9), 45 (4, once), 46 (27), 47 and 48 (none), 49 (1, once),
50 to 54 (8). Repeated entries run to the end of the payload.

The stats block (48 bytes): level, hero, camp, move range, uint16 speed setting, 2 bytes,
uint16 damage low and high, armour, strength, agility, wisdom, int16 bonuses of damage,
armour, strength, agility and wisdom, int32 experience, next experience, gold, 5 bytes of
skill levels (the fifth: points on all attributes), free points. The life block (16):
int32 life, maximum life, force, maximum force. The cell block (8): uint16 x, uint16 y,
4 bytes.

Client to server, code 209 (decoded here): 3 <uint16 item>; 5 <slot> <uint16 item>
<uint16 x> <uint16 y>; 6 <slot> <uint16 item> <int32 own id>; 11 <1..4 skill or 5>;
13 <slot> <uint16 item>.

Script lines (script_step):
  warclear                                           47
  warteams <n ids id:hero,...> <m ids id:hero,...>    3 mode 2 ("-" for an empty side)
  warstart <mode> <id>:<hero>:<camp>:<x>:<y>:<life>:<max> ...   4
  warlife <id>:<life>:<max>:<force>:<maxforce> ...   7
  warlifechange <id>:<life> ...                      8
  wargold <id>:<gold> ...                            10
  warmove <id>:<fx>:<fy>:<tx>:<ty> ...               22
  warraw <sub-code> <hex>                            any sub-code with given fields

`war_records.py every` prints, per sub-code 2..54, "<sub> <whole> <cut> <unknown id>" in
hex: a well-formed record (two entries where they repeat, ids 1001 and 1002), the same cut
by its last byte, and the same with id 9999 in place of every player id ("-" where a
sub-code has no fields or names no war player).
"""
import argparse
import struct
import sys

CODE = 252


def unit_id(slot, kind):
    return 100000000 + slot * 100000 + kind


def message(sub, fields=b""):
    return struct.pack("<B", sub) + fields


def stats_block(level=1, hero=1, camp=1, move_range=4, damage=(10, 20), armour=5, attributes=(10, 10, 10),
                bonuses=(0, 0, 0, 0, 0), exp=0, exp_next=100, gold=0, skills=(1, 0, 0, 0, 0), free=0):
    b = struct.pack("<BBBBHH", level, hero, camp, move_range, 0, 0)
    b += struct.pack("<HHH", damage[0], damage[1], armour) + struct.pack("<HHH", *attributes)
    b += struct.pack("<hhhhh", *bonuses) + struct.pack("<iii", exp, exp_next, gold)
    b += bytes(skills) + struct.pack("<B", free)
    assert len(b) == 48
    return b


def life_block(life, most, force=0, force_most=0):
    return struct.pack("<iiii", life, most, force, force_most)


def cell_block(x, y):
    return struct.pack("<HHI", x, y, 0)


def teams(side1, side2):
    """Sub-code 3 mode 2: two lists of (id, hero)."""
    b = struct.pack("<BB", 2, len(side1)) + b"".join(struct.pack("<iB", i, h) for i, h in side1)
    return message(3, b + struct.pack("<B", len(side2)) + b"".join(struct.pack("<iB", i, h) for i, h in side2))


def war_start(mode, entries):
    """Sub-code 4: entries of (id, stats block, life block, cell block)."""
    return message(4, struct.pack("<B", mode) + b"".join(struct.pack("<i", i) + s + l + c for i, s, l, c in entries))


def player_life(entries):
    return message(7, b"".join(struct.pack("<i", i) + life_block(*v) for i, *v in entries))


def life_change(entries):
    return message(8, b"".join(struct.pack("<ii", i, life) for i, life in entries))


def gold(entries):
    return message(10, b"".join(struct.pack("<ii", i, g) for i, g in entries))


def fighter_moved(entries):
    return message(22, b"".join(struct.pack("<iHHHH", i, fx, fy, tx, ty) for i, fx, fy, tx, ty in entries))


def clear_players():
    return message(47)


def cut(record, drop):
    """A record with its last `drop` bytes missing (an entry cut short)."""
    return record[:len(record) - drop]


def decode(code, body):
    """A client 209 request of the war screen as a dict, or None."""
    if code != 209 or not body:
        return None
    sub, rest = body[0], body[1:]
    try:
        if sub == 3 and len(rest) == 2:
            return {"event": "war_request3", "item": struct.unpack("<H", rest)[0]}
        if sub == 5 and len(rest) == 7:
            slot, item, x, y = struct.unpack("<BHHH", rest)
            return {"event": "war_drop_item", "slot": slot, "item": item, "x": x, "y": y}
        if sub == 6 and len(rest) == 7:
            slot, item, own = struct.unpack("<BHi", rest)
            return {"event": "war_use_item", "slot": slot, "item": item, "own": own}
        if sub == 11 and len(rest) == 1:
            return {"event": "war_learn", "skill": rest[0]}
        if sub == 13 and len(rest) == 3:
            slot, item = struct.unpack("<BH", rest)
            return {"event": "war_request13", "slot": slot, "item": item}
    except struct.error:
        pass
    return {"event": "war_request_bad", "sub": sub, "size": len(rest)} if sub in (3, 5, 6, 11, 13) else None


KNOWN_IDS = (1001, 1002)
UNKNOWN_ID = 9999


def _every_entries(a, b):
    """Sub-code -> payload after the sub-code, built by `a` and `b` (the ids of the two
    entries of a repeated sub-code; the once-only ones use `a`)."""
    ids = (a, b)
    unit = unit_id(3, 60329)
    items = struct.pack("<HBHBHBHBHBHB", 700, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    rec = {}
    rec[2] = struct.pack("<iBB", a, 3, 3)
    rec[3] = struct.pack("<BB", 2, 1) + struct.pack("<iB", a, 4) + struct.pack("<B", 1) + struct.pack("<iB", b, 5)
    rec[4] = struct.pack("<B", 0) + b"".join(struct.pack("<i", i) + stats_block(hero=2) + life_block(90, 100)
                                              + cell_block(5, 6) for i in ids)
    rec[5] = b"".join(struct.pack("<i", i) + stats_block(level=3, hero=2) for i in ids)
    rec[6] = b"".join(struct.pack("<i", i) + bytes([1, 0x2E, 0x10, 2, 0, 0]) * 12 for i in ids)
    rec[7] = b"".join(struct.pack("<i", i) + life_block(80, 100, 30, 60) for i in ids)
    for sub in (8, 9, 10, 17, 18):
        rec[sub] = b"".join(struct.pack("<ii", i, 40 + sub) for i in ids)
    rec[11] = b"".join(struct.pack("<i", i) + items for i in ids)
    for sub in list(range(12, 17)) + list(range(50, 55)):
        rec[sub] = b"".join(struct.pack("<ihH", i, -3, 0) for i in ids)
    rec[19] = b"".join(struct.pack("<iB", i, 6) for i in ids)
    rec[20] = b"".join(struct.pack("<iH", i, 300) for i in ids)
    rec[21] = b"".join(struct.pack("<iBBB", i, 2, 3, 1) for i in ids)
    rec[22] = b"".join(struct.pack("<iHHHH", i, 1, 2, 3, 4) for i in ids)
    rec[23] = struct.pack("<iBH", a, 1, 700)
    rec[24] = struct.pack("<iHHHHH", a, 4000, 1, 2, 3, 4)
    rec[25] = struct.pack("<iHi", 5, 6, 7)
    rec[26] = struct.pack("<iBHB", a, 2, 701, 3)
    rec[27] = struct.pack("<HHHB", 700, 10, 11, 2) + struct.pack("<HHHB", 701, 12, 13, 1)
    rec[28] = struct.pack("<iHHH", a, 700, 10, 11)
    rec[29] = struct.pack("<B", 1)
    rec[30] = struct.pack("<i", a)
    rec[31] = struct.pack("<HHHB", 5, 6, 4158, 3)
    rec[32] = struct.pack("<HHH", 5, 6, 4158)
    rec[33] = struct.pack("<iHHB", a, 5, 6, 2)
    rec[34] = struct.pack("<iHH", a, 5, 6)
    rec[35] = struct.pack("<iBBBBBBi", unit, 2, 10, 12, 3, 0, 4, a) + struct.pack("<iiii", 800, 0, 900, 0) + bytes(4)
    rec[36] = rec[37] = b"".join(struct.pack("<i", i) + stats_block(hero=2) + life_block(90, 100) + cell_block(5, 6)
                                 + items for i in ids)
    rec[38] = b"".join(struct.pack("<iiiii", unit, 500, 0, 900, 0) + bytes(4) for _ in ids)
    rec[39] = struct.pack("<HHHB", 5, 6, 4086, 3) + struct.pack("<HHHB", 7, 8, 4102, 1)
    rec[40] = b""
    rec[41] = b"".join(struct.pack("<iBB", i, 4, 2) for i in ids)
    rec[42] = struct.pack("<HHB", 6, 7, 1)
    rec[43] = b"".join(struct.pack("<i", unit) + bytes([1, 74] + [0] * 10) for _ in ids)
    rec[44] = b"".join(struct.pack("<iHHB", i, 8, 9, 1) for i in ids)
    rec[45] = struct.pack("<i", a)
    rec[46] = b"".join(struct.pack("<iBi", i, 2, 100) + items for i in ids)
    rec[47] = b""
    rec[48] = b""
    rec[49] = struct.pack("<B", 2)
    return rec


# The sub-codes whose entries name a war player by id: with an id no record holds, every
# entry is passed over.
PLAYER_ID_SUBCODES = (2, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 23, 26, 36, 37, 41, 50, 51, 52, 53, 54)


def every_subcode():
    """(sub-code, whole record, the record cut by one byte or None, the record with an
    unknown id or None) for every sub-code 2..54."""
    known = _every_entries(*KNOWN_IDS)
    unknown = _every_entries(UNKNOWN_ID, UNKNOWN_ID)
    out = []
    for sub in range(2, 55):
        whole = message(sub, known[sub])
        out.append((sub, whole, cut(whole, 1) if known[sub] else None,
                    message(sub, unknown[sub]) if sub in PLAYER_ID_SUBCODES else None))
    return out


def _fields(text):
    return [int(v) for v in text.split(":")]


def _side(text):
    return [] if text == "-" else [tuple(_fields(p)) for p in text.split(",")]


def script_step(line):
    """A script line of this module as a peer step, or None."""
    a = line.split()
    if not a:
        return None
    op, rest = a[0], a[1:]
    if op == "warclear":
        return ("send", CODE, clear_players())
    if op == "warteams":
        return ("send", CODE, teams(_side(rest[0]), _side(rest[1])))
    if op == "warstart":
        entries = []
        for e in rest[1:]:
            i, hero, camp, x, y, life, most = _fields(e)
            entries.append((i, stats_block(hero=hero, camp=camp), life_block(life, most, 50, 100), cell_block(x, y)))
        return ("send", CODE, war_start(int(rest[0]), entries))
    if op == "warlife":
        return ("send", CODE, player_life([tuple(_fields(e)) for e in rest]))
    if op == "warlifechange":
        return ("send", CODE, life_change([tuple(_fields(e)) for e in rest]))
    if op == "wargold":
        return ("send", CODE, gold([tuple(_fields(e)) for e in rest]))
    if op == "warmove":
        return ("send", CODE, fighter_moved([tuple(_fields(e)) for e in rest]))
    if op == "warraw":
        return ("send", CODE, message(int(rest[0]), bytes.fromhex(rest[1] if len(rest) > 1 else "")))
    return None


def main(argv=None):
    if argv is None:
        argv = sys.argv[1:]
    if argv == ["every"]:
        for sub, whole, short, unknown in every_subcode():
            sys.stdout.write("%d %s %s %s\n" % (sub, whole.hex(), short.hex() if short else "-",
                                                 unknown.hex() if unknown else "-"))
        return 0
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("line", nargs="+", help="a script line of this module ('every': one line per sub-code)")
    a = p.parse_args(argv)
    step = script_step(" ".join(a.line))
    if step is None:
        return 2
    sys.stdout.write("%d %s\n" % (step[1], step[2].hex()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
