#!/usr/bin/env python3
"""Builders of the server's bank, auction, training and notice records for the test
peer's scripts (Python 3, standard library only), written from the records' field
tables. All little-endian; texts are GBK.

  bank money result (38): uint8 kind, int32 amount, int32 money after, [name]
  bank contents (40): int32 bank money, records of (uint16 id, uint16 variant,
      uint8 item byte, uint16 count)
  bank storage fee (136): uint16 id, uint16 variant, uint8 item byte, int32 fee
  bank item result (39): uint8 kind, uint16 id, uint16 variant, uint16 count,
      int32 money after, uint8 item byte
  auction list (55): uint8 channel, uint16 id, uint16 variant, uint8 item byte,
      uint8 second byte, int32 holder, uint8 state, int32 price, extras of (uint16 id,
      uint16 variant, uint8 item byte, uint8 second byte)
  auction result (56): uint8 result, uint8 channel, uint16 id, uint16 variant,
      uint8 item byte, uint8 count, int32 value
  auction bid (58): int32 bidder, uint8 channel, int32 bid
  auction slot state (60): uint8 channel, uint8 state
  own basic values (99): uint16 vigour max, int32 qi max, uint16 spirit max, uint8 right
  inner force (111): int32 qi, int32 inner force, int32 maximum, [int16 status]
  skill use (143): uint16 vigour, int32 qi, uint16 spirit, int32 inner force,
      int32 proficiency, uint16 level
  art updated (128): uint16 art, uint16 level, int32 proficiency
  intimidation (127): uint8 result, [uint16 vigour, uint16 spirit, items of (uint16 id,
      uint16 variant, uint8 item byte)]
  top ten (57): uint8 kind, entries of (uint8 n, n bytes name, int64 value)
  mentor recommended (145): int32 recommender, int32 recommended
  clash mark (126): int32 character id
  organisation mail (152): uint8 kind, int32 number
  checksum request (142): uint8 mode

Script lines (peer.py):
  bankmoney <kind> <amount> <money> [name]   bankcontents <money> <id:variant:byte:count> ...
  bankfee <id> <variant> <byte> <fee>        bankitem <kind> <id> <variant> <count> <money> <byte>
  auctionlist <channel> <id:variant:byte:second> <holder> <state> <price> [<id:variant:byte:second> ...]
  auctionresult <result> <channel> <id> <count> <value>
  auctionbid <bidder> <channel> <bid>        auctionstate <channel> <state>
  basicvalues <vigour> <qi> <spirit> <right> innerforce <qi> <force> <max> [status]
  skilluse <vigour> <qi> <spirit> <force> <proficiency> <level>
  artupdate <art> <level> <proficiency>      intimidate <result> [<vigour> <spirit> <id:variant:byte> ...]
  topten <kind> <name:value> ...             mentorrecommended <recommender> <recommended>
  clashmark <id>                             orgmail <kind> <number>
  checksumrequest <mode>
  cut <n> <line>                             the line's record without its last n bytes

Usage (prints the payload as hex): answer_records.py bankmoney 0 300 1200
  answer_records.py datasum <data root> <mode>   the data files' checksum text, as hex
"""

import os
import re
import struct
import sys

import record_tool

HERE = os.path.dirname(os.path.abspath(__file__))


def _gbk(text):
    return text.encode("gbk")


def _ints(text):
    return [int(v) for v in text.split(":")]


def bank_money(kind, amount, money, name=""):
    return struct.pack("<Bii", kind, amount, money) + _gbk(name)


def bank_contents(money, records):
    out = struct.pack("<i", money)
    for r in records:
        item, variant, byte, count = _ints(r)
        out += struct.pack("<HHBH", item, variant, byte, count)
    return out


def bank_fee(item, variant, byte, fee):
    return struct.pack("<HHBi", item, variant, byte, fee)


def bank_item(kind, item, variant, count, money, byte):
    return struct.pack("<BHHHiB", kind, item, variant, count, money, byte)


def auction_list(channel, main, holder, state, price, extras):
    item, variant, byte, second = _ints(main)
    out = struct.pack("<BHHBBiBi", channel, item, variant, byte, second, holder, state, price)
    for e in extras:
        out += struct.pack("<HHBB", *_ints(e))
    return out


def auction_result(result, channel, item, count, value):
    return struct.pack("<BBHHBBi", result, channel, item, 0, 0, count, value)


def intimidate(result, rest):
    if result != 1 or len(rest) < 2:
        return bytes([result])
    out = struct.pack("<BHH", result, int(rest[0]), int(rest[1]))
    for item in rest[2:]:
        out += struct.pack("<HHB", *_ints(item))
    return out


def top_ten(kind, entries):
    out = bytes([kind])
    for e in entries:
        name, value = e.rsplit(":", 1)
        raw = _gbk(name)
        out += bytes([len(raw)]) + raw + struct.pack("<q", int(value))
    return out


def _build(words):
    op, args = words[0], words[1:]
    n = [int(a) for a in args if re.fullmatch(r"-?\d+", a)]
    if op == "cut" and len(args) >= 2:
        built = _build(args[1:])
        return None if built is None else (built[0], built[1][: max(0, len(built[1]) - int(args[0]))])
    if op == "bankmoney" and len(args) >= 3:
        return 38, bank_money(int(args[0]), int(args[1]), int(args[2]), " ".join(args[3:]))
    if op == "bankcontents" and args:
        return 40, bank_contents(int(args[0]), args[1:])
    if op == "bankfee" and len(n) == 4:
        return 136, bank_fee(*n)
    if op == "bankitem" and len(n) == 6:
        return 39, bank_item(*n)
    if op == "auctionlist" and len(args) >= 5:
        return 55, auction_list(int(args[0]), args[1], int(args[2]), int(args[3]), int(args[4]), args[5:])
    if op == "auctionresult" and len(n) == 5:
        return 56, auction_result(*n)
    if op == "auctionbid" and len(n) == 3:
        return 58, struct.pack("<iBi", *n)
    if op == "auctionstate" and len(n) == 2:
        return 60, bytes(n)
    if op == "basicvalues" and len(n) == 4:
        return 99, struct.pack("<HiHB", *n)
    if op == "innerforce" and len(n) in (3, 4):
        return 111, struct.pack("<iii", *n[:3]) + (struct.pack("<h", n[3]) if len(n) == 4 else b"")
    if op == "skilluse" and len(n) == 6:
        return 143, struct.pack("<HiHiiH", *n)
    if op == "artupdate" and len(n) == 3:
        return 128, struct.pack("<HHi", *n)
    if op == "intimidate" and args:
        return 127, intimidate(int(args[0]), args[1:])
    if op == "topten" and args:
        return 57, top_ten(int(args[0]), args[1:])
    if op == "mentorrecommended" and len(n) == 2:
        return 145, struct.pack("<ii", *n)
    if op == "clashmark" and len(n) == 1:
        return 126, struct.pack("<i", n[0])
    if op == "orgmail" and len(n) == 2:
        return 152, struct.pack("<Bi", *n)
    if op == "checksumrequest" and len(n) == 1:
        return 142, bytes(n)
    return None


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    return record_tool.send_step(_build, line)


# ---- the data files' checksum text, computed on the peer's side -------------------

CHECKSUM_FILES = [
    "pic\\EvtMrg2.Mrg", "pic\\NpcMrg2.Mrg", "Dat\\NPc3.Dat", "Dat\\Item3.Dat", "Dat\\Cmpnent.Dat",
    "FightDat\\RandomTab.Dat", "rol\\beh.mrg", "rol\\Lim.mrg", "rol\\Rol.mrg", "rol\\Sce.mrg",
    "rol\\Tlk.mrg", "Dat\\NPc4.Dat", "Dat\\Item4.Dat", "pic\\EvtMrg3.Mrg", "pic\\NpcMrg3.Mrg",
    "Dat\\Effect.dat", "Dat\\PlugIn_MoveMap.dat"]


def _checksum_rules(mode):
    keys = {}
    with open(os.path.join(HERE, "..", "..", "config", "keys.ini"), encoding="ascii") as f:
        for line in f:
            if "=" in line and not line.lstrip().startswith(("#", ";", "[")):
                k, v = line.split("=", 1)
                keys[k.strip()] = v.strip()
    rules = []
    for part in keys["checksum_mode%d" % mode].split(","):
        mask, weight, sign = part.split(":")
        rules.append((int(mask, 16), int(weight), sign == "-"))
    return rules


def _find(root, win_name):
    """The file under root whose path matches the name without regard to case."""
    at = root
    for part in win_name.split("\\"):
        match = [e for e in os.listdir(at) if e.lower() == part.lower()]
        if not match:
            raise FileNotFoundError(win_name)
        at = os.path.join(at, match[0])
    return at


def checksum_bytes(data, mode):
    rules = _checksum_rules(mode)
    total = 0
    for i, b in enumerate(data):
        position = i % 8000 + 1
        mask, weight, minus = rules[0 if mode == 0 else (0 if position % 2 == 1 else 1) if mode == 1 else position % 3]
        amount = (b & mask) * weight
        total = (total - amount if minus else total + amount) & 0xFFFFFFFF
    signed = total - (1 << 32) if total >= (1 << 31) else total
    return abs(signed) & 0xFFFFFFFF


def checksum_text(root, mode):
    out = b""
    for name in CHECKSUM_FILES:
        with open(_find(root, name), "rb") as f:
            out += struct.pack("<I", checksum_bytes(f.read(), mode))
    return out


def main(argv):
    if len(argv) == 3 and argv[0] == "datasum":
        print(checksum_text(argv[1], int(argv[2])).hex())
        return 0
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
