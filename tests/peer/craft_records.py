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
    189/4    advanced-skill list: records of category, slot, uint16 level, int32 experience
    189/36   stove result: uint16 item id (0 failed), uint16 variant, item byte, count
    189/38   the server's probe (no fields); answered by 61/7
    188/54   practice step: skill index, level, int32 experience, uint16 vigour
    188/59   owls present: int32 character ids
    188/62   hired masters: records of int32 character id, int32 figure
    188/64   weather: weather code, density code
    188/66   important notice: the text
    189/66   quiz question: uint16 question number, doubled byte (1 = doubled), the text
  Received and checked:
    61/7     fixed reply: the 7-byte token (keys.ini token_189_38_hex), two zero uint16,
             two zero bytes (noted as "fixed_reply_ok"/"fixed_reply_bad")

Script lines (read by peer.py):
  workresult <item> <count> <series> <category> <level> <experience>
  craftresult <product> <variant> <count> [<series> <category> <level> <experience>]
  toolwear <item> <variant> <old> <new>
  skilllist <category>,<slot>,<level>,<experience> ...
  synthesis <item> <variant> <item byte> <count>
  fixedprobe
  quizquestion <number> <doubled> <text>   (the text sent in GBK)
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


def skill_list(entries):
    """189/4 from (category, slot, level, experience) entries."""
    return bytes([4]) + b"".join(struct.pack("<BBHi", *e) for e in entries)


def synthesis_result(item, variant, item_byte, count):
    return struct.pack("<BHHBB", 36, item, variant, item_byte, count)


def fixed_probe():
    return bytes([38])


def quiz_question(number, doubled, text):
    return struct.pack("<BHB", 66, number, doubled) + text


def practice_step(index, level, experience, vigour):
    return struct.pack("<BBBiH", 54, index, level, experience, vigour)


def owls_present(ids):
    return bytes([59]) + b"".join(struct.pack("<i", i) for i in ids)


def hired_masters(records):
    return bytes([62]) + b"".join(struct.pack("<iI", i, f) for i, f in records)


def weather(code, density):
    return bytes([64, code, density])


def important_notice(text):
    return bytes([66]) + text


def check_fixed_reply(code, body, keys):
    """A 61/7 against the settings' token: None for other records, else a note."""
    if code != 61 or body[:1] != b"\x07":
        return None
    token = bytes.fromhex(keys.get("token_189_38_hex", "").replace(" ", ""))
    ok = len(token) == 7 and bytes(body) == b"\x07" + token + bytes(6)
    # The token itself is never written to the notes.
    return {"event": "fixed_reply_" + ("ok" if ok else "bad"), "code": 61, "length": len(body) + 1}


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
    if parts[0] == "skilllist" and len(parts) >= 2:
        return ("send", 189, skill_list([tuple(int(v) for v in p.split(",")) for p in parts[1:]]))
    if parts[0] == "synthesis" and len(parts) == 5:
        return ("send", 189, synthesis_result(*(int(v) for v in parts[1:])))
    if parts[0] == "fixedprobe" and len(parts) == 1:
        return ("send", 189, fixed_probe())
    if parts[0] == "quizquestion" and len(parts) >= 4:
        text = " ".join(parts[3:]).encode("gbk")
        return ("send", 189, quiz_question(int(parts[1]), int(parts[2]), text))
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
