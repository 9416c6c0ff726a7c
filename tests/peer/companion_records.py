#!/usr/bin/env python3
"""Builders of the server's children records for the test peer's scripts (Python 3,
standard library only), written from the records' field tables. Every record is code 191
with its sub-code as the first payload byte.

  191/82  uint16 not read, then repeated 39-byte map entries: int32 child id (parent id +
          30,000,000), byte figure, byte face, 3 x int16 worn item ids, name (length byte +
          16 bytes), byte state, uint16 work item, byte work plot, uint16 x, uint16 y,
          uint16 NPC id whose figure the child wears
  191/68  the own child's 1,777-byte record (child id at 11, figure 28, face 29, x 38,
          y 40, map 42, name 44, equipment 99, 308 carried items at 144 (5 bytes each),
          settings 1684, refill threshold 1754)
  191/101 uint16 not read, then repeated 35-byte kid-list entries: int32 id, byte figure,
          byte face, 3 x int16 worn, name (17 bytes), byte state, uint16 route code, byte
          progress in seconds, uint16 NPC sprite
  191/83  int32 kid id, uint16 route code
  191/65  int32 child id, the new name to the end

The client's child requests (code 164) as the peer decodes them:
  164/27  ChildMove     uint16 item id, uint16 value, byte use byte
  164/28  ChildRequest28  uint16 route code
  164/29  ChildRequest29  nothing
  164/16  ChildWork     byte skill, byte plot, uint16 tool id (skill 4: uint16 45014,
                        uint16 seed)

Script lines:
  childmap <parent>:<x>:<y>:<state>:<figure>[:<name>] ... [cut <n>]   191/82 ("cut": the
                                       last entry ends after n bytes)
  ownchild <parent> <x> <y> <map> [<name>] [cut <n>]                   191/68
  kidlist <parent>:<state>:<route>:<progress> ... [cut <n>]           191/101
  kidroute <parent> <route>                                           191/83
  childname <parent> <name>                                           191/65

Usage: companion_records.py decode <code-164 payload hex> | build <script line>
"""

import json
import struct
import sys

CHILD_OFFSET = 30000000
MAP_ENTRY = 39
KID_ENTRY = 35
OWN_RECORD = 1777


def name_field(text):
    data = text.encode("gbk", errors="replace")[:16]
    return bytes([len(data)]) + data.ljust(16, b"\x00")


def map_entry(parent, x, y, state=0, figure=1, face=0, name="", worn=(0, 0, 0), work_item=0, plot=0, npc=0):
    out = struct.pack("<iBB3h", parent + CHILD_OFFSET, figure, face, *worn) + name_field(name)
    out += struct.pack("<BHBHHH", state, work_item, plot, x, y, npc)
    assert len(out) == MAP_ENTRY
    return out


def kid_entry(parent, state, route, progress, figure=1, face=0, name="", worn=(0, 0, 0), sprite=0):
    out = struct.pack("<iBB3h", parent + CHILD_OFFSET, figure, face, *worn) + name_field(name)
    out += struct.pack("<BHBH", state, route, progress, sprite)
    assert len(out) == KID_ENTRY
    return out


def own_child_record(parent, x, y, map_id, name="", figure=1, face=0, items=(), threshold=0):
    rec = bytearray(OWN_RECORD)
    struct.pack_into("<i", rec, 11, parent + CHILD_OFFSET)
    rec[28], rec[29] = figure, face
    struct.pack_into("<HHH", rec, 38, x, y, map_id)
    rec[44:61] = name_field(name)
    for i, (item, value, byte) in enumerate(items[:308]):
        struct.pack_into("<hhB", rec, 144 + 5 * i, item, value, byte)
    struct.pack_into("<i", rec, 1754, threshold)
    return bytes(rec)


def _cut(args):
    if len(args) > 2 and args[-2] == "cut":
        return args[:-2], int(args[-1])
    return args, None


def script_step(line):
    """The peer step ("send", 191, payload) of one of this module's lines, else None."""
    a = line.split()
    op = a[0]
    if op == "childmap":
        specs, cut = _cut(a[1:])
        entries = []
        for spec in specs:
            parent, x, y, state, figure, *rest = spec.split(":")
            entries.append(map_entry(int(parent), int(x), int(y), int(state), int(figure),
                                     name=rest[0] if rest else ""))
        if cut is not None:
            entries[-1] = entries[-1][:cut]
        return ("send", 191, bytes([82]) + b"\x00\x00" + b"".join(entries))
    if op == "ownchild":
        args, cut = _cut(a[1:])
        rec = own_child_record(int(args[0]), int(args[1]), int(args[2]), int(args[3]),
                               name=args[4] if len(args) > 4 else "")
        if cut is not None:
            rec = rec[:cut]
        return ("send", 191, bytes([68]) + rec)
    if op == "kidlist":
        specs, cut = _cut(a[1:])
        entries = []
        for spec in specs:
            parent, state, route, progress = (int(v) for v in spec.split(":"))
            entries.append(kid_entry(parent, state, route, progress))
        if cut is not None:
            entries[-1] = entries[-1][:cut]
        return ("send", 191, bytes([101]) + b"\x00\x00" + b"".join(entries))
    if op == "kidroute":
        return ("send", 191, struct.pack("<BiH", 83, int(a[1]) + CHILD_OFFSET, int(a[2])))
    if op == "childname":
        return ("send", 191, struct.pack("<Bi", 65, int(a[1]) + CHILD_OFFSET) + a[2].encode("gbk"))
    return None


REQUESTS = {27: "ChildMove", 28: "ChildRequest28", 29: "ChildRequest29", 16: "ChildWork"}


def decode(payload):
    """The fields of one code-164 child request; {"error": ...} for a malformed one."""
    if not payload:
        return {"error": "empty"}
    sub, rest = payload[0], payload[1:]
    if sub not in REQUESTS:
        return {"error": "sub-code %d is no child request decoded here" % sub}
    out = {"name": REQUESTS[sub]}
    if sub == 27:
        if len(rest) != 5:
            return {"error": "ChildMove takes 5 bytes"}
        out["item"], out["value"], out["use"] = struct.unpack("<HHB", rest)
    elif sub == 28:
        if len(rest) != 2:
            return {"error": "ChildRequest28 takes a uint16"}
        out["route"] = struct.unpack("<H", rest)[0]
    elif sub == 29:
        if rest:
            return {"error": "ChildRequest29 takes nothing"}
    elif sub == 16:
        if len(rest) not in (4, 6):
            return {"error": "ChildWork takes 4 or 6 bytes"}
        out["skill"], out["plot"] = rest[0], rest[1]
        out["items"] = list(struct.unpack("<%dH" % ((len(rest) - 2) // 2), rest[2:]))
    return out


def main(argv):
    if len(argv) >= 3 and argv[1] == "decode":
        print(json.dumps(decode(bytes.fromhex(argv[2])), sort_keys=True))
        return 0
    if len(argv) >= 3 and argv[1] == "build":
        step = script_step(" ".join(argv[2:]))
        if step is None:
            print("unknown script line", file=sys.stderr)
            return 2
        print(step[1], step[2].hex())
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
