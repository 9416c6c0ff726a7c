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
  job list (code 77): uint8 kind (1 post office, 2-6 escort), int32 rewards
  escort goods (code 73): entries of (uint8 n, n bytes sender, uint16 item id, uint16
      variant, uint8 item byte)
  work item (code 71): uint16 item id, uint16 variant, uint8 item byte
  quest reward (code 72): int32 money, int32 experience, int32 fame (the values after)
  organisation founded (code 79): int32 founder, uint16 organisation, name to the end
  organisation rank (code 81): int32 player, uint8 grade, uint16 organisation
  character effect (code 153): uint8 sub-code; 5 and 6: int32 character id, uint8 speed
  inn rest (code 95): uint8 phase, uint8 outcome; phase 2: int32 money after
  battle tally (code 140/5): uint8 5, six entries of (uint16 count, uint8 number)

Script lines (peer.py):
  mailnotice <sender> <state>
  maillist <sender:read:subject> ...       mailcontent <sender:subject:body> ...
  smsresult <sub-code> <points>            serviceresult <result> [text]
  cut <n> <line>                           the line's record without its last n bytes
  joblist <kind> <reward> ...              escortgoods <sender:item:variant:byte> ...
  workitem <item> <variant> <byte>         questreward <money> <experience> <fame>
  orgfounded <founder> <org> <name>        orgrank <player> <grade> <org>
  charstatus <sub-code> [<id> <speed>]     innrest <phase> <outcome> [<money>]
  battletally <count:number> ...
  mailanswer <maillist or mailcontent line>
                                           from now on every mail-list request (56)
                                           is answered with that 62, every mail-read
                                           request (58) with that 70

Usage (prints the payload as hex): result_records.py maillist Ann:0:Hello
"""

import struct
import sys

import record_tool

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


def job_list(kind, rewards):
    return bytes([kind]) + b"".join(struct.pack("<i", r) for r in rewards)


def escort_goods(entries):
    out = b""
    for e in entries:
        sender, item, variant, item_byte = e.rsplit(":", 3)
        s = _gbk(sender)
        out += bytes([len(s)]) + s + struct.pack("<HHB", int(item), int(variant), int(item_byte))
    return out


def work_item(item, variant, item_byte):
    return struct.pack("<HHB", item, variant, item_byte)


def quest_reward(money, experience, fame):
    return struct.pack("<III", money & 0xFFFFFFFF, experience & 0xFFFFFFFF, fame & 0xFFFFFFFF)


def org_founded(founder, org, name):
    return struct.pack("<iH", founder, org) + _gbk(name)


def org_rank(player, grade, org):
    return struct.pack("<iBH", player, grade, org)


def character_effect(sub, ident=None, speed=None):
    out = bytes([sub])
    if ident is not None:
        out += struct.pack("<iB", ident, speed)
    return out


def inn_rest(phase, outcome, money=None):
    out = bytes([phase, outcome])
    if money is not None:
        out += struct.pack("<I", money)
    return out


def battle_tally(entries):
    out = bytes([5])
    for e in entries:
        count, number = e.split(":")
        out += struct.pack("<HB", int(count), int(number))
    return out


def _build_news(op, args):
    """The job, organisation and status records."""
    if op == "joblist" and args:
        return 77, job_list(int(args[0]), [int(a) for a in args[1:]])
    if op == "escortgoods":
        return 73, escort_goods(args)
    if op == "workitem" and len(args) == 3:
        return 71, work_item(*(int(a) for a in args))
    if op == "questreward" and len(args) == 3:
        return 72, quest_reward(*(int(a) for a in args))
    if op == "orgfounded" and len(args) >= 3:
        return 79, org_founded(int(args[0]), int(args[1]), " ".join(args[2:]))
    if op == "orgrank" and len(args) == 3:
        return 81, org_rank(*(int(a) for a in args))
    if op == "charstatus" and len(args) in (1, 3):
        return 153, character_effect(*(int(a) for a in args))
    if op == "innrest" and len(args) in (2, 3):
        return 95, inn_rest(*(int(a) for a in args))
    if op == "battletally":
        return 140, battle_tally(args)
    return None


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
    return _build_news(op, args)


# The client's request that each mail answer follows.
MAIL_ANSWERED = {62: 56, 70: 58}


def mail_answers(answers, code):
    """The (code, payload) records answering the client's record of `code`."""
    return [answers[code]] if code in answers else []


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, or a
    ("mailanswer", request code, code, payload) step, else None."""
    words = line.split()
    if not words:
        return None
    if words[0] == "mailanswer":
        built = _build(words[1:]) if len(words) > 1 else None
        if built is None or built[0] not in MAIL_ANSWERED:
            raise ValueError("mailanswer takes a maillist or mailcontent line")
        return ("mailanswer", MAIL_ANSWERED[built[0]], built[0], built[1])
    built = _build(words)
    if built is None:
        return None
    return ("send", built[0], built[1])


def main(argv):
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
