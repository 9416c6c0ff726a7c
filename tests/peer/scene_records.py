#!/usr/bin/env python3
"""The test peer's side of the map events (Python 3, standard library only), written from
the messages' description independently of the client's code.

  125 (MapEventScript) payload: uint32 event index, then uint16 effect indices.
  107 (EventPackRequest) after the code byte: uint32 byte sum of everything after it,
      uint16 map, uint32 sequence, uint16 event index, check byte, 5-byte check value
      (1 when not negative else 0, then the low 32 bits), uint8 condition count n,
      n x uint16 condition indices, then uint16 effect indices to the end. The check value
      is the sum of the condition indices plus, per effect, kind x event_check_kind_scale
      (config/keys.ini) + Param + Param2.
Client records the map-event effects and the bags send, decoded by decode_client_record
(the peer writes each as {"event": <name>, ...fields}):
  13 item_drop          uint16 item id, uint16 variant, uint8 item byte, uint16 x, uint16 y
                        (more such 9-byte records may follow)
  152/14 waist_pack_in, 152/15 waist_pack_out
                        uint16 item id, uint16 variant, uint8 item byte
  36/5 window_notice    uint8 option (2: the learning window opened)
  125/1 dice_join       nothing more
  111 (EventEffectRequest) after the code byte: uint32 byte sum of everything after it,
      uint16 map, uint32 sequence, uint16 event index, check byte, uint16 effect index
      (an effect the server carries out, reported by the client as it runs).

Usage (prints hex for a "send" script line, or the checked request as JSON):
  scene_records.py answer 0 0,1          # 125 for event 0 with effects 0 and 1
  scene_records.py answer 0              # 125 refusing event 0 (no effects)
  scene_records.py check <hex of the 107 message without its code> \\
      --effect 1,0,0 --effect 14,7,0      # kind,Param,Param2 of each effect, in order
  scene_records.py selfcheck             # checks the client records' decoders, prints ok
"""

import argparse
import json
import os
import struct
import sys


def default_keys_path():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "config", "keys.ini")


def read_key(name, path=None):
    with open(path or default_keys_path(), "r", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            k, v = line.split("=", 1)
            if k.strip() == name:
                return v.strip()
    raise KeyError(name)


def answer_payload(event, effects):
    return struct.pack("<I", event) + b"".join(struct.pack("<H", e) for e in effects)


def parse_request(body):
    """Fields of a 107 request (the bytes after the code byte)."""
    if len(body) < 4 + 2 + 4 + 2 + 1 + 5 + 1:
        raise ValueError("request too short")
    total = struct.unpack_from("<I", body, 0)[0]
    rest = body[4:]
    mapid, seq, event = struct.unpack_from("<HIH", rest, 0)
    check_byte = rest[8]
    sign = rest[9]
    low = struct.unpack_from("<I", rest, 10)[0]
    n = rest[14]
    at = 15
    if len(rest) < at + 2 * n or (len(rest) - at - 2 * n) % 2:
        raise ValueError("bad index lists")
    conditions = list(struct.unpack_from("<%dH" % n, rest, at))
    at += 2 * n
    effects = list(struct.unpack_from("<%dH" % ((len(rest) - at) // 2), rest, at))
    return {"sum": total, "sum_ok": total == sum(rest) & 0xFFFFFFFF, "map": mapid, "sequence": seq,
            "event": event, "check_byte": check_byte, "sign": sign, "check_low": low,
            "conditions": conditions, "effects": effects}


def parse_effect_request(body):
    """Fields of a 111 report (the bytes after the code byte); the sum is recomputed."""
    if len(body) != 4 + 2 + 4 + 2 + 1 + 2:
        raise ValueError("effect report of %d bytes" % len(body))
    total = struct.unpack_from("<I", body, 0)[0]
    rest = body[4:]
    mapid, seq, event, check_byte, effect = struct.unpack_from("<HIHBH", rest, 0)
    return {"sum": total, "sum_ok": total == sum(rest) & 0xFFFFFFFF, "map": mapid, "sequence": seq,
            "event": event, "check_byte": check_byte, "effect": effect}


def decode_client_record(code, body):
    """The fields of one of the records listed above, or None for any other record."""
    if code == 13 and len(body) >= 9 and len(body) % 9 == 0:
        items = [dict(zip(("item", "variant", "item_byte", "x", "y"), struct.unpack_from("<HHBHH", body, at)))
                 for at in range(0, len(body), 9)]
        return dict(items[0], event="item_drop", count=len(items))
    if code == 152 and len(body) == 6 and body[0] in (14, 15):
        item, variant, item_byte = struct.unpack_from("<HHB", body, 1)
        return {"event": "waist_pack_in" if body[0] == 14 else "waist_pack_out", "item": item,
                "variant": variant, "item_byte": item_byte}
    if code == 36 and len(body) == 2 and body[0] == 5:
        return {"event": "window_notice", "option": body[1]}
    if code == 125 and body == b"\x01":
        return {"event": "dice_join"}
    return None


def expected_check(conditions, effect_fields, scale):
    value = sum(conditions)
    for kind, param, param2 in effect_fields:
        value += kind * scale + param + param2
    return (1 if value >= 0 else 0), value & 0xFFFFFFFF


def main(argv=None):
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="cmd", required=True)
    a = sub.add_parser("answer")
    a.add_argument("event", type=int)
    a.add_argument("effects", nargs="?", default="")
    c = sub.add_parser("check")
    c.add_argument("hex")
    c.add_argument("--effect", action="append", default=[])
    c.add_argument("--keys", default=None)
    args = p.parse_args(argv)
    if args.cmd == "answer":
        effects = [int(x) for x in args.effects.split(",") if x]
        print(answer_payload(args.event, effects).hex())
        return 0
    fields = parse_request(bytes.fromhex(args.hex))
    scale = int(read_key("event_check_kind_scale", args.keys))
    triples = [tuple(int(v) for v in e.split(",")) for e in args.effect]
    sign, low = expected_check(fields["conditions"], triples, scale)
    fields["check_ok"] = (sign, low) == (fields["sign"], fields["check_low"]) and len(triples) == len(fields["effects"])
    print(json.dumps(fields, sort_keys=True))
    return 0 if fields["sum_ok"] and fields["check_ok"] else 1


def _self_check():
    # An item drop of one record (the empty drop the server asks for is all zeros) and of two.
    assert decode_client_record(13, bytes(9)) == {"event": "item_drop", "item": 0, "variant": 0, "item_byte": 0,
                                                  "x": 0, "y": 0, "count": 1}
    two = struct.pack("<HHBHH", 58664, 3, 9, 400, 300) + struct.pack("<HHBHH", 1, 2, 3, 4, 5)
    assert decode_client_record(13, two) == {"event": "item_drop", "item": 58664, "variant": 3, "item_byte": 9,
                                             "x": 400, "y": 300, "count": 2}
    for body in (b"", bytes(8), bytes(10)):
        assert decode_client_record(13, body) is None, body
    assert decode_client_record(152, bytes([14]) + struct.pack("<HHB", 28601, 1, 2)) == {
        "event": "waist_pack_in", "item": 28601, "variant": 1, "item_byte": 2}
    print("ok")


if __name__ == "__main__":
    if sys.argv[1:] == ["selfcheck"]:
        _self_check()
        sys.exit(0)
    sys.exit(main())
