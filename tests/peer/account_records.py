#!/usr/bin/env python3
"""Account records of the test peer (Python 3, standard library only), written from the
records' field tables.

Client to server, decoded and noted by decode():
  1/1 <name: LE16 string> <identity number: LE16 string>      "registration"
  20 <old, new, secondary: LE16 strings>                       "password_change" (lengths only)

The peer answers a registration with the login result of --register-answer (1 0 <n>);
for 50 it then accepts the login as for --accept.
"""

import struct


def _string16(body, at):
    if at + 2 > len(body):
        raise ValueError("short string length")
    n = struct.unpack_from("<H", body, at)[0]
    if at + 2 + n > len(body):
        raise ValueError("short string")
    return body[at + 2:at + 2 + n], at + 2 + n


def decode(code, body):
    """The decoded record as a dict, or None when the record is not an account record."""
    try:
        if code == 1 and body[:1] == b"\x01":
            name, at = _string16(body, 1)
            number, at = _string16(body, at)
            return {"event": "registration", "name": name.hex(), "number": number.decode("latin-1"),
                    "rest": len(body) - at}
        if code == 20:
            at, lengths = 0, []
            for _ in range(3):
                text, at = _string16(body, at)
                lengths.append(len(text))
            # The passwords themselves are never written to the record file.
            return {"event": "password_change", "lengths": lengths, "rest": len(body) - at}
    except ValueError as e:
        return {"event": "account_bad", "code": code, "reason": str(e)}
    return None
