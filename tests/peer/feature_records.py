#!/usr/bin/env python3
"""Builders of the feature messages (codes 169 and 151) for the test peer's scripts and
for tests (Python 3, standard library only), written from the messages' field tables.

  169  byte sub-code, then its fields; date-times are 8-byte IEEE doubles holding days
       since 30 December 1899, the fraction being the time of day
  151  byte first (1-10 text results, 11-30 colour-ball cards, 31-50 number lottery,
       anything else ignored), then its fields

Flag sets: flag n lies in byte (n - 1) // 8 at bit n % 8 (flag 8 is bit 0 of byte 0).

Script lines (besides peer.py's own):
  c169 <sub-code> [hex]              code 169 with the sub-code and raw fields
  c169time <sub-code> <yyyy-mm-dd> <hh:mm:ss>
                                     code 169 with a start time (sub-codes 39, 71, 80)
  c169flags <hex of 5 bytes>         code 169/151 kind 46: the raw server flag copy
  c169short <sub-code>               code 169 with the sub-code only (cut short)
  c151 <first byte> [hex]            code 151

Command line (for tests):
  feature_records.py flags <size in bytes> <flag> ...   the set's bytes in hex
  feature_records.py time <yyyy-mm-dd> <hh:mm:ss>       the 8-byte double in hex
  feature_records.py showtime <double as hex>           yyyy/m/d , hh:mm:ss
  feature_records.py payload <script line>              the record's code and payload
"""

import datetime
import struct
import sys

EPOCH = datetime.datetime(1899, 12, 30)


def flag_bytes(size, flags):
    """The bytes of a flag set of `size` bytes with the given flags set."""
    data = bytearray(size)
    for n in flags:
        if n < 1:
            raise ValueError("flag 0 lies outside every set")
        if n > size * 8:
            continue
        data[(n - 1) // 8] |= 1 << (n % 8)
    return bytes(data)


def datetime_double(moment):
    """A datetime as days since 30 December 1899 (8-byte little-endian double)."""
    delta = moment - EPOCH
    days = delta.days + (delta.seconds + delta.microseconds / 1e6) / 86400.0
    return struct.pack("<d", days)


def show_time(raw):
    days = struct.unpack("<d", raw)[0]
    moment = EPOCH + datetime.timedelta(days=days)
    moment = moment.replace(microsecond=0) + datetime.timedelta(seconds=round(moment.microsecond / 1e6))
    return "%d/%d/%d , %02d:%02d:%02d" % (moment.year, moment.month, moment.day, moment.hour, moment.minute,
                                           moment.second)


def parse_time(date_text, time_text):
    return datetime.datetime.strptime(date_text + " " + time_text, "%Y-%m-%d %H:%M:%S")


def c169(sub, fields=b""):
    return bytes([sub]) + fields


def script_step(line):
    """The script lines of this module: None when the line is not one of them."""
    a = line.split()
    op = a[0]
    if op == "c169":
        return ("send", 169, c169(int(a[1]), bytes.fromhex(a[2]) if len(a) > 2 else b""))
    if op == "c169time":
        return ("send", 169, c169(int(a[1]), datetime_double(parse_time(a[2], a[3]))))
    if op == "c169flags":
        raw = bytes.fromhex(a[1])
        if len(raw) != 5:
            raise ValueError("c169flags takes 5 bytes")
        return ("send", 169, c169(151, bytes([46]) + raw))
    if op == "c169short":
        return ("send", 169, c169(int(a[1])))
    if op == "c151":
        return ("send", 151, bytes([int(a[1])]) + (bytes.fromhex(a[2]) if len(a) > 2 else b""))
    return None


def main(argv):
    if argv[0] == "flags":
        print(flag_bytes(int(argv[1]), [int(n) for n in argv[2:]]).hex())
    elif argv[0] == "time":
        print(datetime_double(parse_time(argv[1], argv[2])).hex())
    elif argv[0] == "showtime":
        print(show_time(bytes.fromhex(argv[1])))
    elif argv[0] == "payload":
        step = script_step(" ".join(argv[1:]))
        print("%d %s" % (step[1], step[2].hex()))
    else:
        raise SystemExit("unknown command " + argv[0])


if __name__ == "__main__":
    main(sys.argv[1:])
