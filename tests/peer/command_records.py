#!/usr/bin/env python3
"""Client records of the command panel's commands for the test peer (Python 3, standard
library only), written from the protocol's description. All values little-endian.

  EmoteShow (code 17): int32 target id (0 none), byte emote, then int32 ids of the
      characters in view to the end (no count)
  DisplayOptionsReport (36): pairs (identifier, 1 on / 2 off) to the end
  PartyText (38): the party name, GBK, to the end
  ChatChannelSettings (42): pairs (channel 1-13, 1 on / 0 off) to the end
  ActionRequest (48): int32 target id, six option bytes (the first the request kind), then
      the rest (place and values) as hex
  InnerPowerSet (83): byte share (10-100)
  Firework (142): sub-code, uint16 item, uint16 value, byte entry byte, int32 x, int32 y,
      byte style, byte kind, check byte, byte count, count int32 ids, then the text
      (sub-code 2 only)
  ContestRequest 155/51 (ring question): int32 target id, uint16 item
  PersonalRequest 163/9 (love message): int32 spouse id; 163/11 (couple action end): nothing

Usage:
  command_records.py decode CODE HEX   (the fields of a client payload as JSON; HEX is the
      payload after the code byte)
"""

import json
import struct
import sys


def _pairs(body):
    if len(body) % 2:
        raise ValueError("pairs need an even length, not %d" % len(body))
    return [[body[i], body[i + 1]] for i in range(0, len(body), 2)]


def _ids(body):
    if len(body) % 4:
        raise ValueError("ids need a multiple of 4 bytes, not %d" % len(body))
    return list(struct.unpack("<%di" % (len(body) // 4), body))


def decode(code, p):
    """The fields of a client payload (the sub-code first where the code has one)."""
    if code == 17:
        if len(p) < 5:
            raise ValueError("EmoteShow has at least 5 bytes")
        return {"message": "emote", "target": struct.unpack("<i", p[:4])[0], "emote": p[4], "ids": _ids(p[5:])}
    if code == 36:
        return {"message": "options", "pairs": _pairs(p)}
    if code == 38:
        return {"message": "party name", "name": p.decode("gbk")}
    if code == 42:
        return {"message": "channels", "pairs": _pairs(p)}
    if code == 48:
        if len(p) < 10:
            raise ValueError("ActionRequest has at least 10 bytes")
        return {"message": "action", "target": struct.unpack("<i", p[:4])[0], "options": list(p[4:10]),
                "rest": p[10:].hex()}
    if code == 83:
        if len(p) != 1:
            raise ValueError("InnerPowerSet carries one byte")
        return {"message": "share", "share": p[0]}
    if code == 142:
        sub = p[0]
        item, value, entry, x, y, style, kind, _check, count = struct.unpack("<HHBiiBBBB", p[1:20])
        ids = _ids(p[20:20 + 4 * count])
        text = p[20 + 4 * count:]
        if sub != 2 and text:
            raise ValueError("only the text firework carries a text")
        return {"message": "firework", "sub": sub, "item": item, "value": value, "entry": entry, "x": x, "y": y,
                "style": style, "kind": kind, "ids": ids, "text": text.decode("gbk")}
    if code == 155 and p[:1] == b"\x33":
        target, item = struct.unpack("<iH", p[1:])
        return {"message": "ring question", "target": target, "item": item}
    if code == 163 and p[:1] == b"\x09":
        return {"message": "love", "spouse": struct.unpack("<i", p[1:])[0]}
    if code == 163 and p == b"\x0b":
        return {"message": "couple end"}
    raise ValueError("no decoder for %d" % code)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) == 3 and argv[0] == "decode":
        sys.stdout.write(json.dumps(decode(int(argv[1]), bytes.fromhex(argv[2])), ensure_ascii=False) + "\n")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
