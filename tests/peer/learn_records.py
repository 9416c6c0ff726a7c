#!/usr/bin/env python3
"""The learning and list records of the test peer (Python 3, standard library only),
written from their field tables.

Server records it builds (printed as "<code> <payload hex>", ready for a "send" line):
  copybook <art id> ...                  190/1 StudyWindow: the 16-bit art ids
  progress <id> <level> <prof> <points> <jing>
                                         104 StudyProgress: uint16 id, uint16 level, int32
                                         proficiency, uint16 study points, uint16 jing
  refuselist <name hex> ...              190/4 BlockListWindow: each name (GBK bytes)
                                         behind one length byte
  refuseresult <action> <ok>             190/5 BlockListUpdate: action byte (1 add,
                                         2 remove), result byte (1 done)
  serverevent11                          50/11: the main window's server mode

Client records it decodes (the payload after the code byte, as hex):
  163 2  WugonStudyRequest163  uint16 art id (wire id)
  163 4  StopListenAdd         the name to the end
  163 5  StopListenRemove      the name to the end
  152 170 StudyRequest170      no fields
  36  5  WindowOpenNotice      byte option

Usage: learn_records.py build copybook 1203 1022 | decode <code> <payload hex>
"""

import struct
import sys

import record_tool


def build(args):
    kind = args[0]
    if kind == "copybook" and len(args) >= 2:
        return "190 " + (bytes([1]) + b"".join(struct.pack("<H", int(a)) for a in args[1:])).hex()
    if kind == "progress" and len(args) == 6:
        i, level, prof, points, jing = (int(a) for a in args[1:])
        return "104 " + struct.pack("<HHiHH", i, level, prof, points, jing).hex()
    if kind == "refuselist":
        names = [bytes.fromhex(a) for a in args[1:]]
        return "190 " + (bytes([4]) + b"".join(bytes([len(n)]) + n for n in names)).hex()
    if kind == "refuseresult" and len(args) == 3:
        return "190 " + bytes([5, int(args[1]), int(args[2])]).hex()
    if kind == "serverevent11" and len(args) == 1:
        return "50 " + bytes([11]).hex()
    raise SystemExit("unknown record: %r" % (args,))


def decode(code, payload):
    if code == 163 and payload[:1] == b"\x02":
        if len(payload) != 3:
            return {"error": "163/2 takes a 16-bit art id"}
        return {"name": "WugonStudyRequest163", "art": struct.unpack("<H", payload[1:3])[0]}
    if code == 163 and payload[:1] in (b"\x04", b"\x05"):
        return {"name": "StopListenAdd" if payload[0] == 4 else "StopListenRemove", "player": payload[1:].hex()}
    if code == 152:
        if payload != bytes([170]):
            return {"error": "152/170 has no fields"}
        return {"name": "StudyRequest170"}
    if code == 36:
        return record_tool.window_open_notice(payload)
    return {"error": "code %d is not decoded here" % code}


def main(argv):
    return record_tool.run(argv, build, decode, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
