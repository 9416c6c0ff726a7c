#!/usr/bin/env python3
"""The client's mail as the test peer reads it (Python 3, standard library only),
written from the message's field table. Texts are GBK.

  mail send (code 55, sub-code 255): uint8 count, then per recipient uint8 length and
      the name's bytes; then the mail text to the end: the 30-byte blank-padded title,
      the body, one blank, two blanks, the sender's date and time, one blank.

The peer notes every mail send decoded, as {"event": "mail_sent", "code": 55, "payload":
hex of the recipients joined by "," LF the title LF the body (the text after the title up
to its date part)}, or {"event": "mail_bad"} for a send whose recipients run past its end.

Usage (prints the decoded fields): mail_records.py decode <hex of the bytes after 55>
"""

import sys

TITLE_BYTES = 30


def decode_mail_send(body):
    """(names, title, text) of the bytes after code 55; ValueError when cut."""
    if len(body) < 2 or body[0] != 255:
        raise ValueError("not a mail send")
    count, at, names = body[1], 2, []
    for _ in range(count):
        if at >= len(body):
            raise ValueError("recipients cut")
        n = body[at]
        if at + 1 + n > len(body):
            raise ValueError("recipient cut")
        names.append(body[at + 1:at + 1 + n])
        at += 1 + n
    text = body[at:]
    if len(text) < TITLE_BYTES:
        raise ValueError("title cut")
    return names, text[:TITLE_BYTES], text[TITLE_BYTES:]


def mail_body(text):
    """The body of a mail text after its title: up to the blank before the two blanks
    that start the date part."""
    end = text.rfind(b"   ")
    return text[:end] if end >= 0 else text


def note_for(code, body):
    """The peer's note for a record the client sent, None when it is not a mail send."""
    if code != 55 or not body or body[0] != 255:
        return None
    try:
        names, title, text = decode_mail_send(body)
    except ValueError as e:
        return {"event": "mail_bad", "code": code, "reason": str(e)}
    joined = b",".join(names) + b"\n" + title + b"\n" + mail_body(text)
    return {"event": "mail_sent", "code": code, "payload": joined.hex()}


def main(argv):
    if len(argv) == 3 and argv[1] == "decode":
        names, title, text = decode_mail_send(bytes.fromhex(argv[2]))
        print("to:", ",".join(n.decode("gbk", "replace") for n in names))
        print("title:", title.decode("gbk", "replace"))
        print("body:", mail_body(text).decode("gbk", "replace"))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
