#!/usr/bin/env python3
"""Builders of the battle's code-169 reports for the test peer's scripts and for tests
(Python 3, standard library only), written from the messages' field tables.

Full ids: a player is below 100,000,000; a side-2 fighter is 100,000,000 + index x 100,000
+ NPC id (index 0-249); a siege building 200,000,000 + index x 100,000 + position word.

Script lines (besides peer.py's own):
  fightlife <full id>:<life> ...        169/42: fighters' life (i32 full id, i32 life)
  fightlives <id>:<life> ...            169/30: side-1 lives (i32 id, u16 life)
  fightpoison <31|43> <id>:<state> ...  169/31 or 43: poison states (i32 id, byte state)
  gridmarks <column>:<row> ...          169/25: grid marks (u16 column, u16 row)

Command line (for tests):
  contest_records.py payload <script line>   the record's code and payload in hex
  contest_records.py decode <hex payload>    a 169 payload of the lines above, one
                                             record per line ("sub id value")
"""

import struct
import sys

RECORDS = {
    42: ("<iI", 8),
    30: ("<iH", 6),
    31: ("<iB", 5),
    43: ("<iB", 5),
    25: ("<HH", 4),
}


def side2_id(index, npc):
    if not 0 <= index <= 249:
        raise ValueError("side-2 index outside 0-249")
    return 100000000 + index * 100000 + npc


def records(sub, pairs):
    form = RECORDS[sub][0]
    return bytes([sub]) + b"".join(struct.pack(form, a, b) for a, b in pairs)


def _pairs(fields):
    return [tuple(int(x) for x in f.split(":")) for f in fields]


def script_step(line):
    """The script lines of this module: None when the line is not one of them."""
    a = line.split()
    op = a[0]
    if op == "fightlife":
        return ("send", 169, records(42, _pairs(a[1:])))
    if op == "fightlives":
        return ("send", 169, records(30, _pairs(a[1:])))
    if op == "fightpoison":
        sub = int(a[1])
        if sub not in (31, 43):
            raise ValueError("fightpoison takes sub-code 31 or 43")
        return ("send", 169, records(sub, _pairs(a[2:])))
    if op == "gridmarks":
        return ("send", 169, records(25, _pairs(a[1:])))
    return None


def decode(payload):
    sub = payload[0]
    form, size = RECORDS[sub]
    body = payload[1:]
    out = []
    for at in range(0, len(body) - len(body) % size, size):
        a, b = struct.unpack(form, body[at:at + size])
        out.append("%d %d %d" % (sub, a, b))
    return out


def main(argv):
    if argv[0] == "payload":
        step = script_step(" ".join(argv[1:]))
        print("%d %s" % (step[1], step[2].hex()))
    elif argv[0] == "decode":
        print("\n".join(decode(bytes.fromhex(argv[1]))))
    else:
        raise SystemExit("unknown command " + argv[0])


if __name__ == "__main__":
    main(sys.argv[1:])
