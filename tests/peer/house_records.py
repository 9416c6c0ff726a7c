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
  plots <map> <owner>:<plot>:<kind>[:<sign>[:<door1>:<door2>]] ...   188/16
  plotchange <map> <owner>:<plot>:<kind>[:<sign>]                     188/34
  housedoor <state>                                                   188/10
  houseloan <result> <left>                                           188/14
  ownplots <map>:<plot>:<kind> ...                                    188/31
  houseinterior <hex>                                                 187/3
Usage: house_records.py plots 21000 500:8:0:AB   (prints the payload's hex)
"""

import struct
import sys


def plot_record(owner, plot, kind, sign="", door1=0, door2=0, renter=0):
    text = sign.encode("gbk")[:16]
    return (struct.pack("<iiBBBBB", owner, renter, plot, kind, door1, door2, 1 if text else 0)
            + bytes([len(text)]) + text + bytes(16 - len(text)))


def parse_plot(spec):
    f = spec.split(":")
    sign = f[3] if len(f) > 3 else ""
    door1 = int(f[4]) if len(f) > 4 else 0
    door2 = int(f[5]) if len(f) > 5 else 0
    return plot_record(int(f[0]), int(f[1]), int(f[2]), sign, door1, door2)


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
    if op == "houseinterior":
        return ("send", 187, bytes([3]) + bytes.fromhex(a[1] if len(a) > 1 else ""))
    return None


def main(argv):
    if len(argv) >= 2:
        step = script_step(" ".join(argv))
        if step is not None:
            print(step[2].hex())
            return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
