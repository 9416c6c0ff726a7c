#!/usr/bin/env python3
"""The test peer's side of the land plots and houses (Python 3, standard library only),
written from the messages' description independently of the client's code. Integers are
little-endian; texts are GBK.

  188/16  int16 map, then 30-byte plot records to the end
  188/34  int16 map, one plot record
          plot record: int32 owner, int32 renter, byte plot, byte house kind, byte door 1,
          byte door 2, byte sign kind, 17 bytes sign text (length byte, at most 16 bytes)
  188/10  int16 (unused), byte door state (1 open, 2 closed)
  188/14  int16 (unused), byte result, byte instalments left
  188/31  4-byte records: int16 map, byte plot, byte house kind (at most six)
  187/3   the house data of an interior (its second byte: instalments left)

Script lines (read by peer.py):
  plots <map> <owner>:<plot>:<kind>[:<sign>[:<door1>:<door2>[:<sign kind>]]] ...  188/16
  plotchange <map> <owner>:<plot>:<kind>[:<sign>[:<door1>:<door2>[:<sign kind>]]]  188/34
  housedoor <state>                                                   188/10
  houseloan <result> <left>                                           188/14
  ownplots <map>:<plot>:<kind> ...                                    188/31
  houseinterior <hex>                                                 187/3
  housegrant <map> [<group>:<quantity> ...] [/ <piece>:<x>:<y> ...]   187/1 result 1
  housegrant <map> busy <player id> | housegrant <map> refused        187/1 results 2, 3
  land <sub-code> <field>...                                          188/<sub-code>
  house <sub-code> <field>...                                         187/<sub-code>
          the fields of each sub-code as LAND_FIELDS / HOUSE_FIELDS list them: H u16,
          I u32 (below 2^31), B byte, S a name with its length byte, T text to the end
          (texts are written UTF-8 in the script and sent GBK); the group after "|"
          repeats until the line's values run out
Usage: house_records.py plots 21000 500:8:0:AB   (prints the payload's hex)
       house_records.py replies   (the hex of the answers to 188/97 and 187/20, from
       config/keys.ini, one a line)

  187/1   int16 map, byte result; 1: byte n, n x (byte group 1..22, u16 quantity), then
          (byte piece number, byte x, byte y) to the end; 2: u32 player id; 3: nothing

What the client sends back and the peer checks:
  157/1 ask to arrange; 157/2 the layout: (byte kind, byte x, byte y) per piece; 157/3 cancel
  158/3 sell the house; 158/10 byte 1 or 2; 158/12 int16 map, u32 owner, u32 price, byte
  answer; 158/27 int16 map, byte plot, u32 owner, u32 price, byte answer (1 agree, 2 refuse)
  188/97 -> code 37 and the four bytes of probe_188_97_hex
  187/20 -> code 28, 1, 1 and the u32 probe_187_20_id
  188/38 OK -> 158/36;  188/39 OK -> 158/35;  188/42 result 1 -> 87/4 (the inn rest)
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The fields of the land and service messages of code 188 after the sub-code byte.
LAND_FIELDS = {
    1: "HBBI", 2: "HBBBI", 3: "HBIII", 4: "HBT", 5: "HBT", 6: "H", 7: "HB|S", 8: "HB", 9: "HBT",
    11: "HII", 12: "IIB", 13: "HB", 15: "HB", 32: "HBBIII", 33: "", 35: "HBII", 36: "IIB",
    37: "HBB", 38: "I", 39: "I", 40: "IB", 41: "IB", 42: "BI", 43: "BI", 44: "", 45: "H", 97: "T",
    # The house stalls and buy orders.
    17: "|BHHI", 18: "BBHHI", 19: "BI", 20: "I", 21: "I", 22: "B", 23: "IHHI", 24: "|HHBI", 25: "I",
    26: "BBHHBI", 27: "BHHB", 28: "", 29: "B|BHHB", 30: "II|HHB",
    # Sect merges, wish lights, the lottery period and the jewel box.
    67: "I", 68: "H", 70: "HH", 71: "", 72: "H", 73: "H", 74: "IBT", 75: "|IBS", 76: "B", 77: "B",
    78: "H", 79: "|HB", 80: "HB", 81: "HB",
}
# The house messages of code 187 after the sub-code byte.
HOUSE_FIELDS = {
    2: "B", 3: "BB|BBB", 5: "BBI", 6: "B|HHB", 7: "BHH", 8: "BHHB", 9: "BB|S", 10: "BB|S", 11: "BB|S",
    12: "BB", 13: "B", 14: "HBB", 15: "HBB", 16: "HBB", 17: "HB", 18: "HB", 19: "HB", 20: "",
}


def _field(kind, value):
    if kind == "H":
        return struct.pack("<H", int(value, 0))
    if kind == "I":
        v = int(value, 0)
        if not 0 <= v < 2 ** 31:
            raise ValueError("u32 field out of range: " + value)
        return struct.pack("<I", v)
    if kind == "B":
        return bytes([int(value, 0)])
    if kind == "S":
        b = value.encode("gbk")
        return bytes([len(b)]) + b
    if kind == "T":
        return value.encode("gbk")
    raise ValueError("unknown field kind " + kind)


def fields(layout, values):
    """The payload of `values` laid out by `layout`; the group after "|" repeats until the
    values run out."""
    fixed, _, group = layout.partition("|")
    out = b""
    i = 0
    for k in fixed:
        if k == "T":
            out += _field(k, " ".join(values[i:]))
            i = len(values)
        else:
            out += _field(k, values[i])
            i += 1
    while group and i < len(values):
        for k in group:
            out += _field(k, values[i])
            i += 1
    if i != len(values):
        raise ValueError("too many values for " + layout)
    return out


def land(sub, values):
    return bytes([sub]) + fields(LAND_FIELDS[sub], values)


def house(sub, values):
    return bytes([sub]) + fields(HOUSE_FIELDS[sub], values)


def read_keys():
    keys = {}
    with open(os.path.join(HERE, "..", "..", "config", "keys.ini"), encoding="ascii") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if "=" in line:
                k, v = line.split("=", 1)
                keys[k.strip()] = v.strip()
    return keys


def probe_replies(keys=None):
    """The client's answers to 188/97 and 187/20 (code byte first)."""
    keys = keys or read_keys()
    land_reply = bytes([37]) + bytes.fromhex(keys["probe_188_97_hex"].replace(" ", ""))
    house_reply = bytes([28, 1, 1]) + struct.pack("<I", int(keys["probe_187_20_id"], 0))
    return land_reply, house_reply


def plot_record(owner, plot, kind, sign="", door1=0, door2=0, renter=0, sign_kind=None):
    text = sign.encode("gbk")[:16]
    if sign_kind is None:
        sign_kind = 1 if text else 0
    return (struct.pack("<iiBBBBB", owner, renter, plot, kind, door1, door2, sign_kind)
            + bytes([len(text)]) + text + bytes(16 - len(text)))


def parse_plot(spec):
    f = spec.split(":")
    sign = f[3] if len(f) > 3 else ""
    door1 = int(f[4]) if len(f) > 4 else 0
    door2 = int(f[5]) if len(f) > 5 else 0
    sign_kind = int(f[6]) if len(f) > 6 else None
    return plot_record(int(f[0]), int(f[1]), int(f[2]), sign, door1, door2, sign_kind=sign_kind)


def owned_plots(map_id, specs):
    return bytes([16]) + struct.pack("<h", map_id) + b"".join(parse_plot(s) for s in specs)


def plot_change(map_id, spec):
    return bytes([34]) + struct.pack("<h", map_id) + parse_plot(spec)


def door_state(state):
    return bytes([10]) + struct.pack("<hB", 0, state)


def loan_paid(result, left):
    return bytes([14]) + struct.pack("<hBB", 0, result, left)


def own_plots(specs):
    out = bytes([31])
    for s in specs:
        m, p, k = (int(v) for v in s.split(":"))
        out += struct.pack("<HBB", m, p, k)
    return out


def furniture_grant(map_id, stock=(), held=()):
    """187/1 granted: the store's (group, quantity) pairs and the held (piece, x, y)."""
    out = bytes([1]) + struct.pack("<hBB", map_id, 1, len(stock))
    for group, quantity in stock:
        out += struct.pack("<BH", group, quantity)
    for piece, x, y in held:
        out += bytes([piece, x, y])
    return out


def furniture_refusal(map_id, busy_player=None):
    """187/1 busy (another player arranges) or refused."""
    if busy_player is not None:
        return bytes([1]) + struct.pack("<hBI", map_id, 2, busy_player)
    return bytes([1]) + struct.pack("<hB", map_id, 3)


def decode_request(data):
    """What a house request the client sent means, as a tuple; None for other messages."""
    if len(data) < 2:
        return None
    code, sub, rest = data[0], data[1], data[2:]
    if code == 157 and sub in (1, 3) and not rest:
        return ("arrange",) if sub == 1 else ("arrange-cancel",)
    if code == 157 and sub == 2 and len(rest) % 3 == 0:
        return ("layout", [tuple(rest[i:i + 3]) for i in range(0, len(rest), 3)])
    if code == 158 and sub == 3 and not rest:
        return ("sell-house",)
    if code == 158 and sub == 10 and len(rest) == 1:
        return ("house-request", rest[0])
    if code == 158 and sub == 12 and len(rest) == 11:
        return ("rent-answer",) + struct.unpack("<hIIB", rest)
    if code == 158 and sub == 27 and len(rest) == 12:
        return ("land-answer",) + struct.unpack("<hBIIB", rest)
    return None


def script_step(line):
    a = line.split()
    op = a[0]
    if op == "plots":
        return ("send", 188, owned_plots(int(a[1]), a[2:]))
    if op == "plotchange":
        return ("send", 188, plot_change(int(a[1]), a[2]))
    if op == "housedoor":
        return ("send", 188, door_state(int(a[1])))
    if op == "houseloan":
        return ("send", 188, loan_paid(int(a[1]), int(a[2])))
    if op == "ownplots":
        return ("send", 188, own_plots(a[1:]))
    if op == "land":
        return ("send", 188, land(int(a[1]), a[2:]))
    if op == "house":
        return ("send", 187, house(int(a[1]), a[2:]))
    if op == "housegrant":
        map_id = int(a[1])
        if len(a) > 2 and a[2] == "busy":
            return ("send", 187, furniture_refusal(map_id, int(a[3])))
        if len(a) > 2 and a[2] == "refused":
            return ("send", 187, furniture_refusal(map_id))
        rest = a[2:]
        cut = rest.index("/") if "/" in rest else len(rest)
        stock = [tuple(int(v) for v in p.split(":")) for p in rest[:cut]]
        held = [tuple(int(v) for v in p.split(":")) for p in rest[cut + 1:]]
        return ("send", 187, furniture_grant(map_id, stock, held))
    if op == "houseinterior":
        return ("send", 187, bytes([3]) + bytes.fromhex(a[1] if len(a) > 1 else ""))
    return None


def main(argv):
    if argv == ["replies"]:
        for r in probe_replies():
            print(r.hex())
        return 0
    if len(argv) >= 2:
        step = script_step(" ".join(argv))
        if step is not None:
            print(step[2].hex())
            return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
