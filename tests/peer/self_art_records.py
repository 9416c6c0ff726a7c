#!/usr/bin/env python3
"""The records of making an own martial art (Python 3, standard library only), written
from their field tables.

Server records it builds (code 182, printed as "<code> <payload hex>", ready for a "send"
line):
  result <ok>                          182/4 CreateArtResult: byte 1 done
  invite <inviter id> <kind>           182/5 JointArtInvitation: int32, byte
  answer <partner id> <answer>         182/6 JointArtAnswer: int32, byte (1 accepted)
  challenge <kind> <result> [<a> <b>]  182/7 SelfChallengeResult: byte 1 own / 2 joint,
                                       byte 1 won / 2 lost, joint: two int32 ids
  partnerart <art id> [<name hex>]     182/8 MainArtData: uint16, the art name to the end
  preview <owner> <second> <f1> <f2> <f3> <f4> <sound>
                                       182/9: int32, int32, five bytes
  jointresult <ok>, aborted <why>      182/10, 182/11: one byte
  lights <byte>                        182/12 LightBuildWindow: 1 opens the light editing
  lightsaved <ok>                      182/13: one byte
  refusal <reason>                     182/14 JointArtRefusalReason: one byte
  create <arts made>                   182/18 SelfArtCreateAnswer: one byte

Client records it decodes (code 150, the payload after the code byte, as hex):
  150 4   SelfArtFinish       uint16 art, kind, four frames, sound, name to the end
  150 5   ComboSkillInvite    int32 player, kind
  150 7   ComboSkillCreate    int32 player, uint16 art, name to the end (initiator)
  150 8   ComboSkillPreview   int32 partner, four frames, sound
  150 9   ComboSkillFinish    uint16 art, uint16 partner's art, kind, four frames, sound, name
  150 10  ComboSkillCancel    no fields
  150 12  SelfArtLightSave    uint16 art, four frames, sound
  150 13  LanternRequest13    kind

Usage: self_art_records.py build lights 1 | decode <code> <payload hex>
"""

import struct
import sys

import record_tool

BYTE_RECORDS = {"result": 4, "jointresult": 10, "aborted": 11, "lights": 12, "lightsaved": 13,
                "refusal": 14, "create": 18}


def build(args):
    kind = args[0]
    if kind == "partnerart" and len(args) in (2, 3):
        body = bytes([8]) + struct.pack("<H", int(args[1])) + (bytes.fromhex(args[2]) if len(args) == 3 else b"")
        return "182 " + body.hex()
    rest = [int(a) for a in args[1:]]
    if kind in BYTE_RECORDS and len(rest) == 1:
        body = bytes([BYTE_RECORDS[kind], rest[0]])
    elif kind in ("invite", "answer") and len(rest) == 2:
        body = bytes([5 if kind == "invite" else 6]) + struct.pack("<iB", rest[0], rest[1])
    elif kind == "challenge" and len(rest) in (2, 4):
        body = bytes([7, rest[0], rest[1]]) + b"".join(struct.pack("<i", v) for v in rest[2:])
    elif kind == "preview" and len(rest) == 7:
        body = bytes([9]) + struct.pack("<ii", rest[0], rest[1]) + bytes(rest[2:])
    else:
        raise SystemExit("unknown record: %r" % (args,))
    return "182 " + body.hex()


def decode(code, payload):
    if code != 150 or not payload:
        return {"error": "code %d is not decoded here" % code}
    sub, body = payload[0], payload[1:]
    try:
        if sub == 4:
            art, kind = struct.unpack("<HB", body[:3])
            return {"name": "SelfArtFinish", "art": art, "kind": kind, "frames": list(body[3:7]),
                    "sound": body[7], "art_name": body[8:].hex()}
        if sub == 5 and len(body) == 5:
            player, kind = struct.unpack("<iB", body)
            return {"name": "ComboSkillInvite", "player": player, "kind": kind}
        if sub == 7 and len(body) >= 6:
            player, art = struct.unpack("<iH", body[:6])
            return {"name": "ComboSkillCreate", "player": player, "art": art, "art_name": body[6:].hex()}
        if sub == 8 and len(body) == 9:
            return {"name": "ComboSkillPreview", "partner": struct.unpack("<i", body[:4])[0],
                    "frames": list(body[4:8]), "sound": body[8]}
        if sub == 9:
            art, partner, kind = struct.unpack("<HHB", body[:5])
            return {"name": "ComboSkillFinish", "art": art, "partner_art": partner, "kind": kind,
                    "frames": list(body[5:9]), "sound": body[9], "art_name": body[10:].hex()}
        if sub == 10 and not body:
            return {"name": "ComboSkillCancel"}
        if sub == 12 and len(body) == 7:
            return {"name": "SelfArtLightSave", "art": struct.unpack("<H", body[:2])[0],
                    "frames": list(body[2:6]), "sound": body[6]}
        if sub == 13 and len(body) == 1:
            return {"name": "LanternRequest13", "kind": body[0]}
    except (struct.error, IndexError):
        pass
    return {"error": "150/%d does not have its fields" % sub}


def main(argv):
    return record_tool.run(argv, build, decode, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
