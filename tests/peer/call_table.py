"""The peer's side of the client's builder-call switch (QCLIENT_CALL_TABLE): the same
table file the client calls its message builders from, packed here from the message
table of catalogue.py, independently of the client's code, and compared with what the
client sends (Python 3, standard library only).

A line: the message's row name, its sub-code where the row has several, then the values
of the row's fields in order without sequence values, check bytes, byte sums and fixed
bytes: decimal integers, or "h:" and hex digits for texts and link blocks. An optional
last field is packed when the line gives it. Sequence values are taken from the
received record (the catalogue checks their growth); check bytes are worked out from
the session's seed and the row's selector, or taken as received where no selector is
given (the catalogue holds them to the session's bytes). The first line's message must
be one the client sends on no other occasion during the run: the comparison starts with
it.

Notes: {"event": "call_ok", "name"} for each call packed alike, {"event":
"call_mismatch", "name", "expected", "received"} for one that differs, and {"event":
"call_table_done"} once every line was met; a line the table cannot pack gives
{"event": "call_table_bad", "line"}.
"""

import struct

import catalogue


def _value(word):
    if word.startswith("h:"):
        return bytes.fromhex(word[2:])
    return int(word, 10)


class Call:
    def __init__(self, line, rows):
        words = line.split()
        self.name = words[0]
        found = [(code, subs, tokens) for code, entries in rows.items()
                 for subs, name, tokens in entries if name == self.name]
        if not found:
            raise ValueError("no row " + self.name)
        self.code, subs, self.tokens = found[0]
        values = [_value(w) for w in words[1:]]
        self.sub = None
        if subs is not None:
            self.sub = values.pop(0)
            if subs != "*" and self.sub not in subs:
                raise ValueError("sub-code %d not in %s" % (self.sub, self.name))
        self.values = values

    def matches(self, code, body):
        return code == self.code and (self.sub is None or body[:1] == bytes([self.sub]))

    def pack(self, body, session):
        """The message body (after the code) as this table packs it, with the sequence
        values of `body` and the check byte of `session`."""
        out = bytearray() if self.sub is None else bytearray([self.sub])
        values = list(self.values)
        fields = []  # the row's field values in token order, as the selectors read them
        check_at = None
        for tok in self.tokens:
            optional = tok.startswith("?")
            if optional:
                tok = tok[1:]
                if tok.startswith("=") or not values:
                    # An optional fixed byte goes as received; a missing value stays out.
                    if tok.startswith("=") and len(body) > len(out):
                        out.append(body[len(out)])
                    fields.append(None)
                    continue
            if tok == "N":
                seq = struct.unpack("<i", body[len(out):len(out) + 4])[0] if len(body) >= len(out) + 4 else 0
                out += struct.pack("<i", seq)
                fields.append(seq)
            elif tok == "C":
                check_at = len(out)
                out.append(0)
                fields.append(None)
            elif tok.startswith("="):
                out.append(int(tok[1:]))
                fields.append(None)
            else:
                v = values.pop(0)
                fields.append(v)
                if tok == "B":
                    out += struct.pack("<B", v)
                elif tok == "H":
                    out += struct.pack("<H", v & 0xFFFF)
                elif tok == "I":
                    out += struct.pack("<I", v & 0xFFFFFFFF)
                elif tok == "Q":
                    out += struct.pack("<q", v)
                elif tok == "F":
                    out += bytes([1 if v >= 0 else 0]) + struct.pack("<I", v & 0xFFFFFFFF)
                elif tok == "s":
                    out += bytes([len(v)]) + v
                elif tok == "S":
                    out += struct.pack("<H", len(v)) + v
                elif tok in ("T", "L") or tok.startswith("P"):
                    out += v
                else:
                    raise ValueError("the call table packs no " + tok)
        if values:
            raise ValueError("values left over for " + self.name)
        if check_at is not None:
            sub = self.sub
            # The selectors read the fields as the catalogue parses them (int32 signed).
            fields = [v - (1 << 32) if isinstance(v, int) and tok == "I" and v >= 1 << 31 else v
                      for v, tok in zip(fields, [t.lstrip("?") for t in self.tokens])]
            want = -1 if session is None else session.expected(self.name, sub, self.tokens, fields)
            if want < 0:
                want = body[check_at] if len(body) > check_at else 0
            out[check_at] = want
        return bytes(out)


class CallTable:
    """The expected calls; each received record is compared with the first call not met
    yet of its code and sub-code (the client's two queues may reorder messages of
    different codes, never those of one)."""

    def __init__(self, path):
        rows = catalogue.load_rows()
        self.calls, self.bad = [], []
        with open(path, "r", encoding="ascii") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                try:
                    self.calls.append(Call(line, rows))
                except (ValueError, IndexError) as e:
                    self.bad.append({"event": "call_table_bad", "line": line, "reason": str(e)})
        self.met = [False] * len(self.calls)
        # Records before the calls (the login, the map entry) may share a call's code:
        # the comparison starts with the first record of the first line's code and
        # sub-code, which the table picks as one the client sends on no other occasion.
        self.started = False

    def observe(self, code, body, session):
        """Notes for one received record (an empty list when it is no call's)."""
        notes, self.bad = self.bad, []
        if not self.calls:
            return notes
        if not self.started:
            if not self.calls[0].matches(code, body):
                return notes
            self.started = True
        index = next((i for i, call in enumerate(self.calls) if not self.met[i] and call.matches(code, body)), None)
        if index is None:
            return notes
        call = self.calls[index]
        self.met[index] = True
        try:
            expected = call.pack(body, session)
        except (ValueError, IndexError, struct.error) as e:
            return notes + [{"event": "call_table_bad", "line": call.name, "reason": str(e)}]
        if expected == body:
            notes.append({"event": "call_ok", "name": call.name, "code": code})
        else:
            notes.append({"event": "call_mismatch", "name": call.name, "code": code, "expected": expected.hex(),
                          "received": body.hex()})
        if all(self.met):
            notes.append({"event": "call_table_done"})
        return notes
