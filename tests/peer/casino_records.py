#!/usr/bin/env python3
"""Casino records of the test peer (Python 3, standard library only), written from the
records' field tables.

Server to client (code 50, first byte the sub-code):
  96 <result>                          the slot machine opens (1) or is refused (2-4)
  97 <item LE16>                       the slot machine's prize (0: not enough points)
  98 <LE16 unused> <outcome>           the double-up's outcome
  101 <word LE16> <board LE32> <100 squares, column by column>
  102 <LE16 unused> <board LE32> <column> <row> <unused> <left> <right>
  103 <LE16 unused> <board LE32> <column> <row> <result> <item LE16> <count>
  104                                  the poke board closes
  112 <kind> <item LE16> <count>...    the online slot machine's prizes
  113 <kind> <item LE16> <count>       the online slot machine's prize
  115 <kind> <item LE16> <count>...    the treasure box's prizes
  116 <kind> <item LE16> <count>       the treasure box's prize
  119                                  the raise was taken
  120 <own LE16> <42-byte records>     the box-opening ranking

Client to server (code 49, first byte the sub-code), decoded by decode():
  63 <nine item ids LE16>  "laba_select"     64 "laba_spin"   65 <byte> "laba_collect"
  66 "laba_leave"   70 <word LE16> <board LE32> <column> <row> "poke"   71 "poke_leave"
  127, 153, 131, 177 the box requests; 128, 129 "online_spin"; 130 "online_leave";
  154, 155, 156, 157, 163 the treasure box's buttons

Script lines:
  casinoopen <result>                  50/96
  casinospin <item>                    50/97
  casinodouble <outcome>               50/98
  pokeboard <word> <board> [<k,...>]   50/101 with byte k (0-99) of the squares set
  pokeupdate <board> <column> <row> <left> <right>
  pokeresult <board> <column> <row> <result> [<item> <count>]
  pokeclosed                           50/104
  onlineprizes <kind:item:count,...>   50/112
  onlinespin <kind> <item> <count>     50/113
  boxprizes <kind:item:count,...>      50/115
  boxspin <kind> <item> <count>        50/116
  boxraised                            50/119
  boxranking <own> [<count:player:server/...>]   50/120

Usage:
  casino_records.py decode <hex of a 49 payload>   (prints the decoded record as JSON)
"""

import json
import struct
import sys

_SIMPLE = {
    64: "laba_spin", 66: "laba_leave", 71: "poke_leave", 127: "classic_box_open", 153: "ultimate_box_open",
    131: "self_train", 177: "golden_key_box_open", 128: "online_spin", 129: "online_spin_again",
    130: "online_leave", 154: "box_start", 155: "box_second_chance", 156: "box_next", 157: "box_raise",
    163: "box_request",
}


def _entries(text):
    out = b""
    for e in (v for v in text.split(",") if v):
        kind, item, count = (int(x) for x in e.split(":"))
        out += struct.pack("<BHB", kind, item, count)
    return out


def _name(text, width):
    raw = text.encode("latin-1")[:width]
    return bytes([len(raw)]) + raw + b"\x00" * (width - len(raw))


def ranking_payload(own, records):
    out = struct.pack("<H", own)
    for count, player, server in records:
        out += struct.pack("<iii", 0, 0, count) + _name(player, 16) + _name(server, 12)
    return out


def board_payload(word, board, poked):
    squares = bytearray(100)
    for k in poked:
        squares[k] = 1
    return bytes([101]) + struct.pack("<HI", word, board) + bytes(squares)


def script_step(line):
    """The script lines of this module: None when the line is not one of them."""
    a = line.split()
    if not a:
        return None
    op, n = a[0], [int(v) for v in a[1:] if v.lstrip("-").isdigit()]
    if op == "casinoopen":
        return ("send", 50, bytes([96, n[0]]))
    if op == "casinospin":
        return ("send", 50, bytes([97]) + struct.pack("<H", n[0]))
    if op == "casinodouble":
        return ("send", 50, bytes([98, 0, 0, n[0]]))
    if op == "pokeboard":
        poked = [int(v) for v in a[3].split(",") if v] if len(a) > 3 else []
        return ("send", 50, board_payload(int(a[1]), int(a[2]), poked))
    if op == "pokeupdate":
        return ("send", 50, bytes([102, 0, 0]) + struct.pack("<I", n[0]) + bytes([n[1], n[2], 0, n[3], n[4]]))
    if op == "pokeresult":
        item, count = (n[4], n[5]) if len(n) > 5 else (0, 0)
        return ("send", 50, bytes([103, 0, 0]) + struct.pack("<I", n[0]) + bytes([n[1], n[2], n[3]]) +
                struct.pack("<HB", item, count))
    if op == "pokeclosed":
        return ("send", 50, bytes([104]))
    if op == "onlineprizes":
        return ("send", 50, bytes([112]) + _entries(a[1]))
    if op == "onlinespin":
        return ("send", 50, bytes([113]) + struct.pack("<BHB", n[0], n[1], n[2]))
    if op == "boxprizes":
        return ("send", 50, bytes([115]) + _entries(a[1]))
    if op == "boxspin":
        return ("send", 50, bytes([116]) + struct.pack("<BHB", n[0], n[1], n[2]))
    if op == "boxraised":
        return ("send", 50, bytes([119]))
    if op == "boxranking":
        records = []
        for r in (v for v in (a[2].split("/") if len(a) > 2 else []) if v):
            count, player, server = r.split(":")
            records.append((int(count), player, server))
        return ("send", 50, bytes([120]) + ranking_payload(int(a[1]), records))
    return None


def decode(code, body):
    """A code-49 request decoded as a dict; None for other codes and unknown sub-codes."""
    if code != 49 or not body:
        return None
    sub, data = body[0], body[1:]
    out = {"event": None, "sub": sub}
    if sub == 63:
        if len(data) != 18:
            return {"event": "casino_bad", "sub": sub, "reason": "length %d, not 18" % len(data)}
        out.update(event="laba_select", items=list(struct.unpack("<9H", data)))
    elif sub == 65:
        if len(data) != 1:
            return {"event": "casino_bad", "sub": sub, "reason": "length %d, not 1" % len(data)}
        out.update(event="laba_collect", value=data[0])
    elif sub == 70:
        if len(data) != 8:
            return {"event": "casino_bad", "sub": sub, "reason": "length %d, not 8" % len(data)}
        word, board, column, row = struct.unpack("<HIBB", data)
        out.update(event="poke", word=word, board=board, column=column, row=row)
    elif sub in _SIMPLE:
        if data:
            return {"event": "casino_bad", "sub": sub, "reason": "%d bytes after the sub-code" % len(data)}
        out["event"] = _SIMPLE[sub]
    else:
        return None
    return out


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) != 2 or argv[0] != "decode":
        print(__doc__)
        return 2
    body = bytes.fromhex(argv[1])
    print(json.dumps(decode(49, body)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
