#!/usr/bin/env python3
"""The player-list files that the client writes under "prlfile", read from their layout
(Python 3, standard library only). Integers are little-endian.

  .stp  block list: uint16 count, then count records of 21 bytes: int32 player id, the
        name as a short string in a 17-byte field (length byte, up to 16 bytes of GBK)
  .frd  friend list: uint16 count, then count records of 45 bytes: a short string of up
        to 2 bytes (group tag) in bytes 0-2, the name as a short string of up to 16 bytes
        in bytes 3-19, int32 player id in bytes 20-23, bytes 24-44 zero

Usage: prl_files.py stp|frd <file>
Prints one line per record ("<id>:<name>" for .stp, "<id>:<tag>:<name>" for .frd); a file
whose size does not match its count, or a length past its field, exits with status 1.
"""

import struct
import sys


def _short(field):
    n = field[0]
    if n > len(field) - 1:
        raise ValueError("a short string's length passes its field")
    return field[1:1 + n].decode("gbk", errors="replace")


def _records(data, size, what):
    """The fixed-size records behind a file's uint16 count."""
    (count,) = struct.unpack_from("<H", data, 0)
    if len(data) != 2 + size * count:
        raise ValueError("%d bytes for %d %s records" % (len(data), count, what))
    return [data[2 + size * i:2 + size * (i + 1)] for i in range(count)]


def read_stp(data):
    out = []
    for rec in _records(data, 21, "block"):
        (pid,) = struct.unpack_from("<i", rec, 0)
        out.append((pid, _short(rec[4:21])))
    return out


def read_frd(data):
    out = []
    for i, rec in enumerate(_records(data, 45, "friend")):
        if any(rec[24:45]):
            raise ValueError("friend record %d: bytes 24-44 are not zero" % i)
        (pid,) = struct.unpack_from("<i", rec, 20)
        out.append((pid, _short(rec[0:3]), _short(rec[3:20])))
    return out


def main(argv):
    if len(argv) != 3 or argv[1] not in ("stp", "frd"):
        sys.stderr.write(__doc__)
        return 2
    with open(argv[2], "rb") as f:
        data = f.read()
    try:
        if argv[1] == "stp":
            for pid, name in read_stp(data):
                print("%d:%s" % (pid, name))
        else:
            for pid, tag, name in read_frd(data):
                print("%d:%s:%s" % (pid, tag, name))
    except (ValueError, struct.error) as e:
        sys.stderr.write("prl_files: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
