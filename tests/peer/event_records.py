#!/usr/bin/env python3
"""Builders of the server's event group (code 50 from sub-code 12 on) and notice group
(code 93) for the test peer (Python 3, standard library only), and the check of the
client's fixed replies against the settings file, written from the message tables.

  50 / 26..29   no fields: the client answers 83, 18, 38 and 22 with fixed contents
  50 / 111      int32 remaining game points
  50 / 123      8-byte IEEE double: a date (days since 1899-12-30)
  50 / 24       the 450-byte martial-arts list (shorter: nothing may be stored)
  50 / 130      byte mode; mode 4: int32 character id, int16 effect (flash picture) id,
                int32 seconds (0 for good): set on the character without a note
  93 / 2 / 2    byte mode, byte count, entries: mode 1, 2, 4: int32 effect id, byte note
                flag, int64 remaining ms, three int32; mode 3: int32 effect id

Script lines (besides peer.py's own):
  event <sub-code> [hex]          code 50 with the sub-code and the bytes
  gamepoints <n>                  50/111
  deletiondate <yyyy-mm-dd>       50/123
  artlist <bytes>                 50/24 with <bytes> bytes of list
  effectadd <id> <ms> [flag]      93/2/2 mode 2, one entry
  effectexpire <id>               93/2/2 mode 3, one entry
  flash <character> <id> [seconds] 50/130 mode 4: a flash picture on the character
  campaigns <id>:<server>:<game>:<players>:<max> ...
                                  50/57, the open campaigns (texts in GBK)
  campaignroom <creator> <seat id>[,<seat id>...]
                                  50/47, the own campaign's room (seats in camp 1)
  crossserver                     50/66, the cross-server mode begins
  servermove <value> <address>    50/67, the client moves to <address> (the same port);
                                  sent only when the peer has a second listener
  moveend                         50/69, the move is over

The client's replies are checked by check_reply(code, body, keys): True when the record
is the fixed reply of that code, False when it is that code with other contents, None for
other codes.
"""

import datetime
import struct


def event(sub_code, data=b""):
    return bytes([sub_code]) + data


def light_shadow(character, effect, seconds=0):
    return event(130, struct.pack("<BihI", 4, character, effect, seconds))


def game_points(points):
    return event(111, struct.pack("<i", points))


def deletion_date(year, month, day):
    days = (datetime.date(year, month, day) - datetime.date(1899, 12, 30)).days
    return event(123, struct.pack("<d", float(days)))


def art_list(length):
    return event(24, bytes((i % 251) + 1 for i in range(length)))


def timed_effect_add(effect_id, ms, flag=0):
    return bytes([2, 2, 2, 1]) + struct.pack("<iBqiii", effect_id, flag, ms, 0, 0, 0)


def timed_effect_expire(effect_id):
    return bytes([2, 2, 3, 1]) + struct.pack("<i", effect_id)


def _number(text):
    return int(text, 0)


def expected_replies(keys):
    """code -> the payload of the fixed reply, from the settings file."""
    return {
        83: bytes([_number(keys["event_check_reply_83"])]),
        18: bytes([_number(keys["event_check_reply_18"])]),
        22: bytes([_number(keys["event_check_reply_22"])]),
        38: keys["event_check_word_38"].encode("ascii"),
        31: struct.pack("<I", _number(keys["event_check_reply_31"])),
    }


def check_reply(code, body, keys):
    want = expected_replies(keys).get(code)
    if want is None or "event_check_reply_83" not in keys:
        return None
    # Codes 18 and 22 carry other one-byte messages too (sub-codes of their own).
    if code in (18, 22) and body != want:
        return None
    return body == want


def fixed_text(text, width):
    """A length byte and `width` bytes (the text cut to them, zeros after)."""
    data = text.encode("gbk")[:width]
    return bytes([len(data)]) + data.ljust(width, b"\x00")


def campaign_list(rooms):
    """50/57: LE16 count, then (int32 creator id, server 15, game 16, players, most)."""
    out = struct.pack("<H", len(rooms))
    for creator, server, game, players, most in rooms:
        out += struct.pack("<i", creator) + fixed_text(server, 15) + fixed_text(game, 16) + bytes([players, most])
    return event(57, out)


def campaign_room(creator, seats, server="S1", game="game"):
    """50/47: the room record; `seats` are the ids of seats 1.. (camp 1, unconfirmed, open)."""
    ids = (list(seats) + [0] * 16)[:16]
    out = bytes([0, 0]) + struct.pack("<i", creator) + fixed_text(server, 15) + fixed_text(game, 16)
    out += bytes([sum(1 for i in ids if i), 16])
    for seat_id in ids:
        out += struct.pack("<iBBB", seat_id, 1, 0, 0)
    return event(47, out)


def server_move(value, address):
    """50/67: int32 move value, then the address to the end."""
    return event(67, struct.pack("<i", value) + address.encode("ascii"))


def check_move_login(body, role_id, keys):
    """The login (1/0) a moved client sends to the new server: its account is the own
    character's id (padded as numeric accounts are) and its password the settings
    file's resume password."""
    def text(at):
        n = struct.unpack_from("<H", body, at)[0]
        return body[at + 2:at + 2 + n], at + 2 + n
    try:
        account, at = text(0)
        password, _ = text(at)
    except struct.error:
        return {"event": "move_login_bad", "reason": "short"}
    # A numeric account goes out padded to 8 digits behind the command line's account.
    own = str(role_id).encode()
    ok = (account == own or account.endswith(b"%08d" % role_id)) and password == keys.get("resume_password", "").encode()
    return {"event": "move_login_" + ("ok" if ok else "bad")}


def script_step(line):
    a = line.split()
    op = a[0]
    if op == "event":
        return ("send", 50, event(int(a[1]), bytes.fromhex(a[2]) if len(a) > 2 else b""))
    if op == "gamepoints":
        return ("send", 50, game_points(int(a[1])))
    if op == "deletiondate":
        y, m, d = (int(x) for x in a[1].split("-"))
        return ("send", 50, deletion_date(y, m, d))
    if op == "artlist":
        return ("send", 50, art_list(int(a[1])))
    if op == "effectadd":
        return ("send", 93, timed_effect_add(int(a[1]), int(a[2]), int(a[3]) if len(a) > 3 else 0))
    if op == "effectexpire":
        return ("send", 93, timed_effect_expire(int(a[1])))
    if op == "flash":
        return ("send", 50, light_shadow(int(a[1]), int(a[2]), int(a[3]) if len(a) > 3 else 0))
    if op == "campaigns":
        rooms = []
        for spec in a[1:]:
            creator, server, game, players, most = spec.split(":")
            rooms.append((int(creator), server, game, int(players), int(most)))
        return ("send", 50, campaign_list(rooms))
    if op == "campaignroom":
        return ("send", 50, campaign_room(int(a[1]), [int(v) for v in a[2].split(",")] if len(a) > 2 else []))
    if op == "crossserver":
        return ("send", 50, event(66))
    if op == "servermove":
        return ("servermove", server_move(int(a[1]), a[2]))
    if op == "moveend":
        return ("send", 50, event(69))
    return None
