#!/usr/bin/env python3
"""The organisation windows' server records for the test peer (Python 3, standard library
only), written from the records' field tables. Integers are little-endian; texts GBK.

Records sent:
  88 officer view: uint16 figure A, int64 figure B, uint16 figure C, then up to 15
     entries: byte n, n bytes name, byte rank 1-4, byte m, m bytes hint
  89 rules: records of byte rule number 1-15, byte n, n bytes text
  84 invitation: int32 inviter id, then the 1807-byte organisation record: name (short
     string in 21 bytes), 15 officer names (short strings in 17 bytes each), int32 first
     figure, int32 third figure, int64 second figure, 15 rules (short strings in 101
     bytes each)
  92 online members: records of byte n, n bytes name, byte rank, byte m, m bytes title

Client message noted (as {"event": "org_rules_set", "rules": {n: hex}} or
"org_rules_set_bad" when a record is cut or numbered outside 1-15):
  70 rules set: records of byte rule number, byte n, n bytes text

Script lines (peer.py), any record may end with "cut <n>" to send only its first n bytes:
  orgranking <a> <b> <c> <name:rank:hint> ...
  orgrules <n:text> ...
  orginvite <inviter id> <org name> <officer,officer,...> <first> <second> <third> <rule|rule|...>
  orgonline <name:rank:title> ...
Usage (prints the payload as hex): org_records.py orgonline Ann:2:Hero
"""

import struct
import sys

import record_tool


def _short(text, field=None):
    data = text.encode("gbk")
    if field is not None:
        data = data[: field - 1]
        return bytes([len(data)]) + data + bytes(field - 1 - len(data))
    if len(data) > 255:
        raise ValueError("a short string holds at most 255 bytes")
    return bytes([len(data)]) + data


def officer_view(a, b, c, entries):
    """entries: (name, rank, hint) triples."""
    out = struct.pack("<Hq", a, b) + struct.pack("<H", c)
    for name, rank, hint in entries:
        out += _short(name) + bytes([rank]) + _short(hint)
    return out


def rules(records):
    """records: (number, text) pairs."""
    return b"".join(bytes([n]) + _short(text) for n, text in records)


def invitation(inviter, name, officers, first, second, third, rule_texts):
    record = _short(name, 21)
    officers = list(officers) + [""] * (15 - len(officers))
    record += b"".join(_short(o, 17) for o in officers[:15])
    record += struct.pack("<iiq", first, third, second)
    rule_texts = list(rule_texts) + [""] * (15 - len(rule_texts))
    record += b"".join(_short(r, 101) for r in rule_texts[:15])
    assert len(record) == 1807
    return struct.pack("<i", inviter) + record


def online(members):
    """members: (name, rank, title) triples."""
    return b"".join(_short(name) + bytes([rank]) + _short(title) for name, rank, title in members)


def decode_rules(body):
    """The records of a 70 body as {number: text bytes}, or None when one is cut or bad."""
    out, pos = {}, 0
    while pos < len(body):
        if pos + 2 > len(body):
            return None
        n, size = body[pos], body[pos + 1]
        if not 1 <= n <= 15 or pos + 2 + size > len(body):
            return None
        out[n] = body[pos + 2: pos + 2 + size]
        pos += 2 + size
    return out


def check_record(code, body):
    """A note for the client messages of this module (None for other codes)."""
    if code != 70:
        return None
    decoded = decode_rules(body)
    if decoded is None:
        return {"event": "org_rules_set_bad", "code": code, "payload": body.hex()}
    return {"event": "org_rules_set", "code": code, "rules": {str(n): t.hex() for n, t in decoded.items()}}


def _triples(args):
    out = []
    for a in args:
        name, rank, text = a.split(":", 2)
        out.append((name, int(rank), text))
    return out


def _build(words):
    cmd, args = words[0], words[1:]
    if cmd == "orgranking":
        return 88, officer_view(int(args[0]), int(args[1]), int(args[2]), _triples(args[3:]))
    if cmd == "orgrules":
        pairs = []
        for a in args:
            n, text = a.split(":", 1)
            pairs.append((int(n), text))
        return 89, rules(pairs)
    if cmd == "orginvite":
        officers = args[2].split(",") if args[2] != "-" else []
        rule_texts = args[6].split("|") if len(args) > 6 and args[6] != "-" else []
        return 84, invitation(int(args[0]), args[1], officers, int(args[3]), int(args[4]), int(args[5]), rule_texts)
    if cmd == "orgonline":
        return 92, online(_triples(args))
    return None


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    words = line.split()
    if not words:
        return None
    cut = None
    if len(words) >= 3 and words[-2] == "cut":
        cut = int(words[-1])
        words = words[:-2]
    built = _build(words)
    if built is None:
        return None
    code, payload = built
    return ("send", code, payload if cut is None else payload[:cut])


def main(argv):
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
