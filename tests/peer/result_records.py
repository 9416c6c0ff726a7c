#!/usr/bin/env python3
"""Builders of the server's answers to everyday requests for the test peer's scripts
(Python 3, standard library only), written from the records' field tables. All
little-endian; texts are GBK.

  mail content (code 70): entries of (uint8 n, n bytes sender, uint8 m, 30-byte subject,
      m - 30 bytes body)
  mail list (code 62): entries of (uint8 n, n bytes sender, uint8 read flag, 30-byte
      subject)
  mail notice (code 63): int32 sender id, uint8 state (250 the probe, 255 mailbox full)
  phone text result (code 151, sub-codes 1-10): uint8 sub-code, int32 points left
  service result (code 26): uint8 result, then the result's text or item fields

Script lines (peer.py):
  mailnotice <sender> <state>
  maillist <sender:read:subject> ...       mailcontent <sender:subject:body> ...
  smsresult <sub-code> <points>            serviceresult <result> [text]
  cut <n> <line>                           the line's record without its last n bytes

Usage (prints the payload as hex): result_records.py maillist Ann:0:Hello
"""

import struct
import sys

SUBJECT_BYTES = 30


def _gbk(text):
    return text.encode("gbk")


def _subject(text):
    raw = _gbk(text)[:SUBJECT_BYTES]
    return raw + b" " * (SUBJECT_BYTES - len(raw))


def mail_content(entries):
    out = b""
    for e in entries:
        sender, subject, body = e.split(":", 2)
        s, b = _gbk(sender), _gbk(body)
        out += bytes([len(s)]) + s + bytes([SUBJECT_BYTES + len(b)]) + _subject(subject) + b
    return out


def mail_list(entries):
    out = b""
    for e in entries:
        sender, read, subject = e.split(":", 2)
        s = _gbk(sender)
        out += bytes([len(s)]) + s + bytes([int(read)]) + _subject(subject)
    return out


def mail_notice(sender, state):
    return struct.pack("<iB", sender, state)


def sms_result(sub, points):
    return struct.pack("<Bi", sub, points)


def service_result(result, text=""):
    return bytes([result]) + _gbk(text)


def _build(words):
    op, args = words[0], words[1:]
    if op == "cut" and len(args) >= 2:
        built = _build(args[1:])
        return None if built is None else (built[0], built[1][: max(0, len(built[1]) - int(args[0]))])
    if op == "mailnotice" and len(args) == 2:
        return 63, mail_notice(int(args[0]), int(args[1]))
    if op == "maillist":
        return 62, mail_list(args)
    if op == "mailcontent":
        return 70, mail_content(args)
    if op == "smsresult" and len(args) == 2:
        return 151, sms_result(int(args[0]), int(args[1]))
    if op == "serviceresult" and args:
        return 26, service_result(int(args[0]), " ".join(args[1:]))
    return None


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    words = line.split()
    if not words:
        return None
    built = _build(words)
    if built is None:
        return None
    return ("send", built[0], built[1])


def main(argv):
    built = _build(argv) if argv else None
    if built is None:
        sys.stderr.write(__doc__)
        return 2
    print(built[1].hex())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
