#!/usr/bin/env python3
"""Builders of the list records that the client shows in its shared list pop-up, for the
test peer's scripts (Python 3, standard library only), written from the records' field
tables. All little-endian; texts are GBK; each record runs to the end of the message.

  115    bounty list: repeated (byte name length n, n bytes of name, uint32 amount)
  121    game masters online: repeated (byte name length n, n bytes of name)
  144    mentors: as 121
  57     top-ten board: byte kind, then up to ten (byte name length n, n bytes of name,
         int64 score)

Script lines (peer.py):
  bounties <name:amount> ...        gmlist <name> ...        mentors <name> ...
  topten <kind> <name:score> ...

Usage (prints the payload as hex): list_records.py bounties Ann:12 Bob:4294967295
"""

import struct
import sys

import record_tool


def _text(s):
    return s.encode("gbk")


def _short(s):
    b = _text(s)
    if len(b) > 255:
        raise ValueError("name longer than 255 bytes")
    return bytes([len(b)]) + b


def bounty_list(entries):
    """Payload of 115: (name, amount) pairs, the amount unsigned 32 bits."""
    return b"".join(_short(name) + struct.pack("<I", amount) for name, amount in entries)


def name_list(names):
    """Payload of 121 and 144: the names one after another."""
    return b"".join(_short(name) for name in names)


def top_ten(kind, entries):
    """Payload of 57: the ranking kind, then (name, score) pairs, the score signed 64 bits."""
    if len(entries) > 10:
        raise ValueError("a top-ten board holds ten entries")
    return bytes([kind]) + b"".join(_short(name) + struct.pack("<q", score) for name, score in entries)


def _build(words):
    """(code, payload) of a script line of this module, else None."""
    cmd, args = words[0], words[1:]
    if cmd == "bounties":
        entries = []
        for spec in args:
            name, amount = spec.rsplit(":", 1)
            entries.append((name, int(amount, 0)))
        return 115, bounty_list(entries)
    if cmd == "gmlist":
        return 121, name_list(args)
    if cmd == "mentors":
        return 144, name_list(args)
    if cmd == "topten" and args:
        entries = []
        for spec in args[1:]:
            name, score = spec.rsplit(":", 1)
            entries.append((name, int(score, 0)))
        return 57, top_ten(int(args[0], 0), entries)
    return None


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    return record_tool.send_step(_build, line)


def main(argv):
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
