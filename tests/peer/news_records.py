#!/usr/bin/env python3
"""The test peer's side of the feature news: the wandering actors, organisation war,
lottery, fireworks, begging and weddings (Python 3, standard library only), written from
the messages' description independently of the client's code. Integers are little-endian.

Client messages noted (each as {"event": <name>, ...}, or <name> + "_bad" with the payload
when its length does not fit):
  130     actor_approach   uint16 actor number
  131     actor_give_up    uint16 actor number
  137     org_war_answer   byte question tag 1-4, byte 1 accept / 2 refuse, the name
  138/12  divorce_answer   int32 asking player's id, byte 1 agree / 2 refuse
  144/2   partner_answer   int32 inviting player's id, byte 1 accept / 2 refuse
  153/40  rent_answer      byte 1 (the monthly rent is paid)
  163/10  affection_answer byte 1 accept / 2 refuse
  163/12  child_wish_answer byte 1 agree / 2 refuse
  148/2   practice_answer  int32 asking player's id, byte 1 accept / 2 refuse
  156/14  boarding_answer  int32 inviting captain's id, byte 1 accept / 2 refuse
  158/61  command_right_ack (no fields)
  69      probe_answer     the word to the end (the organisation founding request has
                           the same layout: a name)
  102     value_answer     int32 value

Server messages built (payloads, offset 0 the sub-code where there is one):
  161           n x (uint16 actor number, byte state kind 0-4, int32 character id)
  162           n x uint16 actor number (each chases the own character)
  173/1-3, 8    the other organisation's name
  173/4-7       byte answer, the name
  173/9         the name
  174/6         int32 id A, int32 id B
  174/12        int32 id A, int32 id B, byte answer
  174/14, 15    the name
  177/1, 2, 5   int32 x, int32 y, byte kind, byte size, the text
  177/3         the text
  178/1         uint16 vigour, uint16 spirit, n x (uint16 item, uint16 variant, byte)
  178/3         uint16 vigour, uint16 spirit, uint16 amount, int32 money
  164           uint16 item, uint16 variant, byte, int32 money, int32 lottery value
  165           int32 money

Script lines (read by peer.py):
  actorstate <number> <kind> <character id>   one 161 record
  actorchase <number>[,<number>...]           162
  wedding <a> <b>                             174/6 (the congratulation and its show)
  fireworks <x> <y> <kind> <size>             177/1
  textfireworks <x> <y> <colour> <text>       177/2 (the text sent in GBK)

Usage:
  news_records.py actorstate 0 1 4321   (prints the payload as hex for a "send" line)
  news_records.py decode <code> <hex payload>   the note of a client message as JSON
                                                ("null" for a message of another module)
"""

import json
import struct
import sys

ACTOR_STATE = struct.Struct("<HBi")


def actor_state_payload(records):
    return b"".join(ACTOR_STATE.pack(number, kind, character) for number, kind, character in records)


def actor_chase_payload(numbers):
    return b"".join(struct.pack("<H", n) for n in numbers)


def org_war_payload(sub, name, answer=None):
    """173: the answer byte only for the answers 4-7 (and 18-255)."""
    head = bytes([sub]) if answer is None else bytes([sub, answer])
    return head + name


def wedding_pair_payload(sub, a, b, answer=None):
    body = bytes([sub]) + struct.pack("<ii", a, b)
    return body if answer is None else body + bytes([answer])


def fireworks_payload(sub, x, y, kind, size, text=b""):
    return bytes([sub]) + struct.pack("<iiBB", x, y, kind, size) + text


def begging_items_payload(vigour, spirit, items):
    return bytes([1]) + struct.pack("<HH", vigour, spirit) + b"".join(struct.pack("<HHB", *i) for i in items)


def lottery_bought_payload(item, variant, item_byte, money, value):
    return struct.pack("<HHBii", item, variant, item_byte, money, value)


def decode(code, body):
    """(name, fields) for the client messages of this module, fields None when cut."""
    if code in (130, 131):
        name = "actor_approach" if code == 130 else "actor_give_up"
        if len(body) != 2:
            return name, None
        return name, {"number": struct.unpack("<H", body)[0]}
    if code == 137:
        if len(body) < 2 or body[0] not in (1, 2, 3, 4) or body[1] not in (1, 2):
            return "org_war_answer", None
        return "org_war_answer", {"tag": body[0], "answer": body[1], "name": body[2:].hex()}
    if code == 138 and body[:1] == b"\x0c":
        rest = body[1:]
        if len(rest) != 5 or rest[4] not in (1, 2):
            return "divorce_answer", None
        asking, answer = struct.unpack("<iB", rest)
        return "divorce_answer", {"id": asking, "answer": answer}
    if code == 144 and body[:1] == b"\x02":
        rest = body[1:]
        if len(rest) != 5 or rest[4] not in (1, 2):
            return "partner_answer", None
        inviter, answer = struct.unpack("<iB", rest)
        return "partner_answer", {"id": inviter, "answer": answer}
    if (code, body[:1]) in ((148, b"\x02"), (156, b"\x0e")):
        name = "practice_answer" if code == 148 else "boarding_answer"
        rest = body[1:]
        if len(rest) != 5 or rest[4] not in (1, 2):
            return name, None
        asking, answer = struct.unpack("<iB", rest)
        return name, {"id": asking, "answer": answer}
    if code == 158 and body[:1] == b"\x3d":
        return "command_right_ack", ({} if len(body) == 1 else None)
    if code == 69:
        return "probe_answer", ({"word": body.hex()} if body else None)
    if code == 102:
        if len(body) != 4:
            return "value_answer", None
        return "value_answer", {"value": struct.unpack("<i", body)[0]}
    if code == 153 and body[:1] == b"\x28":
        if body[1:] != b"\x01":
            return "rent_answer", None
        return "rent_answer", {"answer": 1}
    if code == 163 and body[:1] in (b"\x0a", b"\x0c"):
        name = "affection_answer" if body[0] == 10 else "child_wish_answer"
        if len(body) != 2 or body[1] not in (1, 2):
            return name, None
        return name, {"answer": body[1]}
    return None


def check_record(code, body):
    """A note for the client messages of this module (None for other codes)."""
    decoded = decode(code, body)
    if decoded is None:
        return None
    name, fields = decoded
    if fields is None:
        return {"event": name + "_bad", "code": code, "payload": body.hex()}
    return dict(fields, event=name, code=code)


def script_step(line):
    parts = line.split()
    if not parts:
        return None
    if parts[0] == "actorstate" and len(parts) == 4:
        return ("send", 161, actor_state_payload([(int(parts[1]), int(parts[2]), int(parts[3]))]))
    if parts[0] == "actorchase" and len(parts) == 2:
        return ("send", 162, actor_chase_payload([int(v) for v in parts[1].split(",")]))
    if parts[0] == "wedding" and len(parts) == 3:
        return ("send", 174, wedding_pair_payload(6, int(parts[1]), int(parts[2])))
    if parts[0] == "fireworks" and len(parts) == 5:
        return ("send", 177, fireworks_payload(1, *(int(v) for v in parts[1:5])))
    if parts[0] == "textfireworks" and len(parts) == 5:
        x, y, colour = (int(v) for v in parts[1:4])
        return ("send", 177, fireworks_payload(2, x, y, colour, 0, parts[4].encode("gbk")))
    return None


def _self_check():
    assert check_record(130, b"\x03\x00") == {"event": "actor_approach", "code": 130, "number": 3}
    assert check_record(131, b"\x03")["event"] == "actor_give_up_bad"
    assert check_record(137, b"\x04\x02Bears") == {"event": "org_war_answer", "code": 137, "tag": 4,
                                                   "answer": 2, "name": b"Bears".hex()}
    assert check_record(137, b"\x05\x01x")["event"] == "org_war_answer_bad"
    assert check_record(138, b"\x0c" + struct.pack("<iB", 20, 1)) == {"event": "divorce_answer", "code": 138,
                                                                      "id": 20, "answer": 1}
    assert check_record(138, b"\x0c\x01")["event"] == "divorce_answer_bad"
    assert check_record(138, b"\x0b") is None
    assert script_step("actorstate 0 1 4321") == ("send", 161, b"\x00\x00\x01\xe1\x10\x00\x00")
    assert script_step("actorchase 1,2") == ("send", 162, b"\x01\x00\x02\x00")
    assert script_step("wedding 20 4321")[2] == b"\x06" + struct.pack("<ii", 20, 4321)
    assert org_war_payload(4, b"W", 0) == b"\x04\x00W"
    assert len(fireworks_payload(5, 1, 2, 3, 0)) == 11
    assert script_step("textfireworks 1 2 5 AB") == ("send", 177, bytes([2, 1, 0, 0, 0, 2, 0, 0, 0, 5, 0]) + b"AB")
    assert check_record(144, b"\x02" + struct.pack("<iB", 20, 2)) == {"event": "partner_answer", "code": 144,
                                                                     "id": 20, "answer": 2}
    assert check_record(144, b"\x02\x14\x00\x00\x00\x03")["event"] == "partner_answer_bad"
    assert check_record(144, b"\x01\x14\x00\x00\x00") is None
    assert check_record(153, b"\x28\x01") == {"event": "rent_answer", "code": 153, "answer": 1}
    assert check_record(153, b"\x28\x02")["event"] == "rent_answer_bad"
    assert check_record(163, b"\x0a\x02") == {"event": "affection_answer", "code": 163, "answer": 2}
    assert check_record(163, b"\x0c\x01") == {"event": "child_wish_answer", "code": 163, "answer": 1}
    assert check_record(163, b"\x0c")["event"] == "child_wish_answer_bad"
    assert check_record(163, b"\x0b\x01") is None
    assert check_record(148, b"\x02" + struct.pack("<iB", 77, 2)) == {"event": "practice_answer", "code": 148,
                                                                     "id": 77, "answer": 2}
    assert check_record(156, b"\x0e" + struct.pack("<iB", 321, 1))["event"] == "boarding_answer"
    assert check_record(156, b"\x0e\x01")["event"] == "boarding_answer_bad"
    assert check_record(158, b"\x3d") == {"event": "command_right_ack", "code": 158}
    assert check_record(158, b"\x3d\x00")["event"] == "command_right_ack_bad"
    assert check_record(69, b"abcdefg") == {"event": "probe_answer", "code": 69, "word": b"abcdefg".hex()}
    assert check_record(102, struct.pack("<i", -5)) == {"event": "value_answer", "code": 102, "value": -5}
    assert check_record(102, b"\x01")["event"] == "value_answer_bad"


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "actorstate":
        print(actor_state_payload([(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))]).hex())
    elif len(sys.argv) == 4 and sys.argv[1] == "decode":
        print(json.dumps(check_record(int(sys.argv[2]), bytes.fromhex(sys.argv[3]))))
    else:
        _self_check()
        print("ok")
