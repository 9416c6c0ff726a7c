#!/usr/bin/env python3
"""The master-and-apprentice and mercenary records of the test peer (Python 3, standard
library only), written from their field tables.

Server records it builds (printed as "<code> <payload hex>", ready for a "send" line):
  apprentice <player id>                 185/16 ApprenticeRequest: int32 player id
  hire <result> <money> <name hex>       183/1 MercenaryHireResult: byte not used, byte
                                         result, int32 money, the name (GBK bytes) to the end
  practice <art> <level> <proficiency>   184/9 MartialPracticeResult: uint16 art id, uint16
                                         level, int32 proficiency

Client records it decodes (the payload after the code byte, as hex):
  153 16 MasterAnswer      int32 asking player id, byte answer (1 accepted, 2 refused)
  36  5  WindowOpenNotice  byte option

Usage: master_records.py build apprentice 20 | decode <code> <payload hex>
"""

import struct
import sys

import record_tool


def build(args):
    kind = args[0]
    if kind == "apprentice" and len(args) == 2:
        return "185 " + (bytes([16]) + struct.pack("<i", int(args[1]))).hex()
    if kind == "hire" and len(args) == 4:
        payload = bytes([1, 0, int(args[1])]) + struct.pack("<i", int(args[2])) + bytes.fromhex(args[3])
        return "183 " + payload.hex()
    if kind == "practice" and len(args) == 4:
        payload = bytes([9]) + struct.pack("<HHi", int(args[1]), int(args[2]), int(args[3]))
        return "184 " + payload.hex()
    raise SystemExit("unknown record: %r" % (args,))


def decode(code, payload):
    if code == 153:
        if len(payload) != 6 or payload[0] != 16:
            return {"error": "153/16 takes an int32 and a byte"}
        return {"name": "MasterAnswer", "player": struct.unpack("<i", payload[1:5])[0], "answer": payload[5]}
    if code == 36:
        return record_tool.window_open_notice(payload)
    return {"error": "code %d is not decoded here" % code}


def main(argv):
    return record_tool.run(argv, build, decode, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
