#!/usr/bin/env python3
"""The world map's server record for the test peer (Python 3, standard library only),
written from the record's field table. Integers are little-endian.

Record sent:
  149 map markers: records of uint16 map id, uint16 x, uint16 y (the client keeps the
      first ten)

Script lines (peer.py):
  mapmarker <map:x:y> ...     sends 149 now; "cut <n>" at the end sends its first n bytes
  mapanswer <map:x:y> ...     from now on every map request (122) of the client is
                              answered with that 149
Usage (prints the payload as hex): map_records.py mapmarker 1000:0:0 1000:3200:3200
"""

import struct
import sys

import record_tool


def markers(entries):
    """entries: (map id, x, y) triples."""
    return b"".join(struct.pack("<HHH", m, x, y) for m, x, y in entries)


def _build(words):
    if not words or words[0] not in ("mapmarker", "mapanswer"):
        return None
    entries = [tuple(int(v) for v in w.split(":")) for w in words[1:]]
    if any(len(e) != 3 for e in entries):
        raise ValueError("mapmarker takes map:x:y entries")
    return 149, markers(entries)


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    words = line.split()
    cut = None
    if len(words) >= 3 and words[-2] == "cut":
        cut = int(words[-1])
        words = words[:-2]
    built = _build(words)
    if built is None:
        return None
    code, payload = built
    if cut is not None:
        payload = payload[:cut]
    return ("send" if words[0] == "mapmarker" else "mapanswer", code, payload)


def answers(answer, code):
    """The record that answers a client record of `code` ([] or [(149, payload)])."""
    return [(149, answer)] if answer is not None and code == 122 else []


def main(argv):
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
