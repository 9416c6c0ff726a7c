#!/usr/bin/env python3
"""The test peer's side of crafting and the advanced life skills (Python 3, standard
library only), written from the messages' description independently of the client's
code. Integers are little-endian.

  Received from the client:
    27       SkillWorkRequest: uint16 recipe record, int32 sequence, check byte,
             uint16 chosen item id, uint16 chosen variant, byte chosen item byte
    147/3    HqCraftRequest: uint16 recipe record, int32 sequence, check byte
    160/4    AdvancedWork: int32 sequence, action, work kind, uint16 area, uint16 tool id,
             uint16 tool variant, tool item byte, check byte
  Sent to the client:
    189/6    work result: uint16 item id, count, series, category, level, int32 experience
    189/19   craft result: uint16 product, uint16 variant, count and, in the long form,
             series, category, level, int32 experience
    105      tool wear: uint16 item id, uint16 variant, old item byte, new item byte
    107      items taken: records of uint16 item id, uint16 variant, item byte, count

Script lines (read by peer.py):
  workresult <item> <count> <series> <category> <level> <experience>
  craftresult <product> <variant> <count> [<series> <category> <level> <experience>]
  toolwear <item> <variant> <old> <new>
  craftanswer <record> <product> <material> <count>
                             from now on every 27 is checked against the recipe record
                             (noted as "craft_ok"/"craft_bad" with its fields) and
                             answered as a server would: 189/19 with one product, then
                             107 taking <count> of the material
Usage: craft_records.py craft-result 34101 0 1   (prints the payload's hex)
"""

import struct
import sys


def work_result(item, count, series, category, level, experience):
    return struct.pack("<BHBBBBi", 6, item, count, series, category, level, experience)


def craft_result(product, variant, count, slot=None):
    """189/19, short without `slot`, long with (series, category, level, experience)."""
    out = struct.pack("<BHHB", 19, product, variant, count)
    if slot is not None:
        series, category, level, experience = slot
        out += struct.pack("<BBBi", series, category, level, experience)
    return out


def tool_wear(item, variant, old, new):
    return struct.pack("<HHBB", item, variant, old, new)


def items_taken(records):
    """107 from (item, variant, item byte, count) records."""
    return b"".join(struct.pack("<HHBB", *r) for r in records)


def check_skill_work(payload, record):
    """A 27's payload against the expected recipe record, chosen item all zero: a dict of
    its fields with "ok"."""
    fields = decode_skill_work(payload)
    if fields is None:
        return {"ok": False, "reason": "length %d" % len(payload)}
    expected = struct.pack("<HiBHHB", record, fields["sequence"], fields["check"], 0, 0, 0)
    return dict(fields, ok=bytes(payload) == expected)


def craft_answers(record, product, material, count):
    """What a server sends for a granted craft of one product from `count` materials."""
    return [(189, craft_result(product, 0, 1)), (107, items_taken([(material, 0, 0, count)]))]


def decode_skill_work(payload):
    """The payload of a 27 (after the code) -> dict, None when it is not 12 bytes."""
    if len(payload) != 12:
        return None
    record, seq, check, item, variant, item_byte = struct.unpack("<HiBHHB", payload)
    return {"record": record, "sequence": seq, "check": check, "item": item, "variant": variant,
            "item_byte": item_byte}


def decode_hq_craft(payload):
    """The payload of a 147 (after the code) -> dict for sub-code 3, else None."""
    if len(payload) != 8 or payload[0] != 3:
        return None
    record, seq, check = struct.unpack("<HiB", payload[1:])
    return {"record": record, "sequence": seq, "check": check}


def script_step(line):
    parts = line.split()
    if not parts:
        return None
    if parts[0] == "workresult" and len(parts) == 7:
        return ("send", 189, work_result(*(int(v) for v in parts[1:])))
    if parts[0] == "craftresult" and len(parts) in (4, 8):
        v = [int(x) for x in parts[1:]]
        return ("send", 189, craft_result(v[0], v[1], v[2], tuple(v[3:]) if len(v) == 7 else None))
    if parts[0] == "craftanswer" and len(parts) == 5:
        return ("craftanswer",) + tuple(int(v) for v in parts[1:])
    if parts[0] == "toolwear" and len(parts) == 5:
        return ("send", 105, tool_wear(*(int(v) for v in parts[1:])))
    return None


def main(argv):
    if len(argv) >= 4 and argv[0] == "craft-result":
        v = [int(x) for x in argv[1:]]
        print(craft_result(v[0], v[1], v[2], tuple(v[3:]) if len(v) == 7 else None).hex())
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
