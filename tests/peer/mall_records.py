#!/usr/bin/env python3
"""Builders of the item mall's server records for the test peer's scripts (Python 3,
standard library only), written from the records' field tables.

  93 / 9 / 2  catalogue: byte bracket count; per bracket a string (uint16 length, GBK
              bytes) and a uint16 series count; per series a string and a uint16 goods
              count; per goods uint16 item id and uint16 price
  172 / 52    featured goods: three uint16 item ids (0: none)

Script lines (besides peer.py's own):
  mallcatalogue <bracket>|<bracket>...  code 93: a bracket is name:series;series..., a
                                        series name=id@price,id@price...
  mallempty                             code 93: a catalogue without brackets
  mallbig <goods>                       code 93: one bracket, one series of <goods>
                                        goods (ids 1, 2, ..., price 1), e.g. more than 255
  mallcut <bytes> <bracket>|...         code 93 cut to <bytes> bytes after the sub-codes
  mallfeatured <id> <id> <id>           code 172 sub-code 52

Usage (prints the payload as hex for a "send" script line):
  mall_records.py catalogue 'A:s1=30001@5,30002@6|B:t=30003@1'
  mall_records.py featured 30001 0 30002
"""

import struct
import sys


def string_field(text):
    data = text.encode("gbk")
    return struct.pack("<H", len(data)) + data


def catalogue_body(brackets):
    """brackets: [(name, [(series name, [(item id, price), ...]), ...]), ...]"""
    out = bytes([len(brackets)])
    for name, series in brackets:
        out += string_field(name) + struct.pack("<H", len(series))
        for sname, goods in series:
            out += string_field(sname) + struct.pack("<H", len(goods))
            for item_id, price in goods:
                out += struct.pack("<HH", item_id, price)
    return out


def catalogue_payload(brackets, cut=None):
    body = catalogue_body(brackets)
    if cut is not None:
        body = body[:cut]
    return bytes([9, 2]) + body


def featured_payload(ids):
    if len(ids) != 3:
        raise ValueError("three featured ids")
    return bytes([52]) + b"".join(struct.pack("<H", i) for i in ids)


def parse_brackets(spec):
    brackets = []
    for b in spec.split("|"):
        name, _, rest = b.partition(":")
        series = []
        for s in filter(None, rest.split(";")):
            sname, _, goods = s.partition("=")
            items = []
            for g in filter(None, goods.split(",")):
                item_id, _, price = g.partition("@")
                items.append((int(item_id), int(price or 0)))
            series.append((sname, items))
        brackets.append((name, series))
    return brackets


def script_step(line):
    """The script lines of this module: None when the line is not one of them."""
    a = line.split()
    if not a:
        return None
    op = a[0]
    if op == "mallcatalogue":
        return ("send", 93, catalogue_payload(parse_brackets(a[1])))
    if op == "mallempty":
        return ("send", 93, catalogue_payload([]))
    if op == "mallbig":
        goods = [(i + 1, 1) for i in range(int(a[1]))]
        return ("send", 93, catalogue_payload([("big", [("all", goods)])]))
    if op == "mallcut":
        return ("send", 93, catalogue_payload(parse_brackets(a[2]), cut=int(a[1])))
    if op == "mallfeatured":
        return ("send", 172, featured_payload([int(v) for v in a[1:4]]))
    return None


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not argv:
        print(__doc__)
        return 2
    if argv[0] == "catalogue":
        print(catalogue_payload(parse_brackets(argv[1])).hex())
    elif argv[0] == "featured":
        print(featured_payload([int(v) for v in argv[1:4]]).hex())
    else:
        print("unknown kind: " + argv[0], file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
