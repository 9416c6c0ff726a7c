#!/usr/bin/env python3
"""Builders of the feature news records of codes 180, 181, 185, 186, 190 and 191 for the
test peer's scripts (Python 3, standard library only), written from the records' field
tables. All little-endian; the first payload byte is the sub-code; texts are GBK.

  180/2  bid result: byte headquarters 1-8, byte result (1 won), int64 highest bid
  180/3  outbid: byte headquarters 1-8, int64 refund
  180/7  store: uint16 map id, 4 bytes not used, 5-byte records (byte kind, uint16 item
         id, uint16 count)
  180/9  cabinet access: one byte not read, byte refused (1)
  180/10 cabinet contents: one byte not read, byte refused (1), 6-byte records (uint16
         item id, uint16 variant, byte item byte, byte count 1-255)
  181/6  rest ended: uint16 vigour, int32 qi, uint16 spirit, uint16 poison + 20000,
         uint16 unconsciousness
  181/30 renamed: int32 player id, the new name;   181/33 the probe (no fields)
  185/45 poison resistance: byte level, byte state (1 on, 2 off)
  185/47 expel result: int32 player id, byte result 1-3
  186/14 rebuild choice (no list: "no ship");   186/17 boarding: int32 inviter, ship name
  186/108 the ship query (no fields)
  190/11 affection invitation: int32 inviter;   190/17 located: int32 player id, uint16
         map, int32 x, int32 y
  191/39 founding approval: uint16 votes;   191/41 founding vote: int32 player id, byte
         agrees (0 no), uint16 votes;   191/46 grade places: int32 ids
  191/61 birth: byte sex;   191/77 child back: int32 child id (parent id + 30,000,000)

Script lines (peer.py):
  hqbid <n> <result> <bid>          hqstore <map> <kind:item:count> ...
  hqcabinet <refused> <item:variant:byte:count> ...      hqaccess <refused>
  restend <vigour> <qi> <spirit> <poison> <coma>      renamed <id> <name>     miscprobe
  poisonres <level> <state>         expelresult <id> <result>
  noships                           boardinvite <id> <ship>     shipquery
  affection <id>                    located <id> <map> <x> <y>
  sectvotes <votes>                 sectvote <id> <agrees> <votes>      sectgrades <id> ...
  childborn <sex>                   childback <child id>

Usage (prints the payload as hex): news_more_records.py hqbid 6 1 500
The fixed replies the client owes (config/keys.ini): news_more_records.py replies prints
the hex of the probe answer (code 69 and the word) and of the ship query answer (code 102
and the 32-bit value), one a line.
"""

import os
import struct
import sys

import record_tool

HERE = os.path.dirname(os.path.abspath(__file__))


def _text(s):
    return s.encode("gbk")


def hq_bid(n, result, bid):
    return bytes([2, n, result]) + struct.pack("<q", bid)


def hq_store(map_id, records):
    out = bytes([7]) + struct.pack("<H", map_id) + bytes(4)
    for kind, item, count in records:
        out += struct.pack("<BHH", kind, item, count)
    return out


def hq_cabinet(refused, records):
    out = bytes([10, 0, refused])
    for item, variant, item_byte, count in records:
        out += struct.pack("<HHBB", item, variant, item_byte, count)
    return out


def hq_access(refused):
    return bytes([9, 0, refused])


def rest_ended(vigour, qi, spirit, poison, coma):
    return bytes([6]) + struct.pack("<HiHHH", vigour, qi, spirit, poison + 20000, coma)


def renamed(player, name):
    return bytes([30]) + struct.pack("<i", player) + _text(name)


def poison_resistance(level, state):
    return bytes([45, level, state])


def expel_result(player, result):
    return bytes([47]) + struct.pack("<iB", player, result)


def board_invite(inviter, ship):
    return bytes([17]) + struct.pack("<i", inviter) + _text(ship)


def affection(inviter):
    return bytes([11]) + struct.pack("<i", inviter)


def located(player, map_id, x, y):
    return bytes([17]) + struct.pack("<iHii", player, map_id, x, y)


def sect_votes(votes):
    return bytes([39]) + struct.pack("<H", votes)


def sect_vote(player, agrees, votes):
    return bytes([41]) + struct.pack("<iBH", player, agrees, votes)


def sect_grades(ids):
    return bytes([46]) + b"".join(struct.pack("<i", i) for i in ids)


def child_born(sex):
    return bytes([61, sex])


def child_back(child):
    return bytes([77]) + struct.pack("<i", child)


def _fields(arg, n):
    f = arg.split(":")
    if len(f) != n:
        raise ValueError("expected %d fields in %r" % (n, arg))
    return [int(v) for v in f]


def _build(words):
    """(code, payload) of a script line of this module, else None."""
    cmd, args = words[0], words[1:]
    if cmd == "hqbid":
        return 180, hq_bid(int(args[0]), int(args[1]), int(args[2]))
    if cmd == "hqstore":
        return 180, hq_store(int(args[0]), [_fields(a, 3) for a in args[1:]])
    if cmd == "hqcabinet":
        return 180, hq_cabinet(int(args[0]), [_fields(a, 4) for a in args[1:]])
    if cmd == "hqaccess":
        return 180, hq_access(int(args[0]))
    if cmd == "restend":
        return 181, rest_ended(*(int(a) for a in args[:5]))
    if cmd == "renamed":
        return 181, renamed(int(args[0]), args[1])
    if cmd == "miscprobe":
        return 181, bytes([33])
    if cmd == "poisonres":
        return 185, poison_resistance(int(args[0]), int(args[1]))
    if cmd == "expelresult":
        return 185, expel_result(int(args[0]), int(args[1]))
    if cmd == "noships":
        return 186, bytes([14])
    if cmd == "boardinvite":
        return 186, board_invite(int(args[0]), args[1])
    if cmd == "shipquery":
        return 186, bytes([108])
    if cmd == "affection":
        return 190, affection(int(args[0]))
    if cmd == "located":
        return 190, located(*(int(a) for a in args[:4]))
    if cmd == "sectvotes":
        return 191, sect_votes(int(args[0]))
    if cmd == "sectvote":
        return 191, sect_vote(int(args[0]), int(args[1]), int(args[2]))
    if cmd == "sectgrades":
        return 191, sect_grades([int(a) for a in args])
    if cmd == "childborn":
        return 191, child_born(int(args[0]))
    if cmd == "childback":
        return 191, child_back(int(args[0]))
    return None


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    return record_tool.send_step(_build, line)


def read_keys(path):
    values = {}
    with open(path, "r", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and "=" in line:
                name, value = line.split("=", 1)
                values[name.strip()] = value.strip()
    return values


def fixed_replies(keys):
    """The client's whole answers to the probe (181/33) and the ship query (186/108)."""
    word = keys["misc_probe_word_69"].encode("ascii")
    if len(word) != 7:
        raise ValueError("misc_probe_word_69 must hold seven characters")
    value = int(keys["ship_query_reply_102"], 0)
    return bytes([69]) + word, bytes([102]) + struct.pack("<I", value)


def main(argv):
    if argv == ["replies"]:
        keys = read_keys(os.environ.get("QCLIENT_KEYS") or os.path.join(HERE, "..", "..", "config", "keys.ini"))
        for reply in fixed_replies(keys):
            print(reply.hex())
        return 0
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
