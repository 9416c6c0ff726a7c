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
  tick                            138/2, the own character's recovery tick
  deathwear                       138/1, a death wears the carried goods
  decay <amount>                  20/4, the session values: int32 0, int32 the decay amount
  arts <id> <level> <experience>  128: uint16 art id, uint16 level, int32 experience
  teleportshow <character> <kind> 185/33: uint32 character id, byte display kind
  campaigns <id>:<server>:<game>:<players>:<max> ...
                                  50/57, the open campaigns (texts in GBK)
  campaignroom <creator> <seat id>[,<seat id>...]
                                  50/47, the own campaign's room (seats in camp 1)
  crossserver                     50/66, the cross-server mode begins
  servermove <value> <address>    50/67, the client moves to <address> (the same port);
                                  sent only when the peer has a second listener
  moveend                         50/69, the move is over
  bouts <n>:<opener>:<c1>,<c2>,<c3>:<status> ...
                                  50/31, the sect war's bouts (camp member counts)
  boutopened <bout> <seconds>     50/32 result 1: the own bout is open
  boutjoined <player> <camp>      50/34 result 1: a player joined a camp
  battlefield <scene>             50/36, the opener chose the battlefield (1750, 1751)
  question <text> <a>|<b>|<c>|<d> 50/12, a quiz question and its four answers
  answered <result>               50/13, the verdict on the last answer (1 right)
  unitstatus <owner> <k> <a> <b> <c>
                                  50/79, one unit status record
  unitclear <owner> <k> <mode>    50/85, one status cleared
  unitvalue <unit> <value>        50/81, the unit's value B
  unitpair <unit> <unit> <value>  50/84, two units paired
  unitdisplay <unit> <byte>       50/87, one display byte
  battlebyte <byte>               50/88
  The rest of the event group by its layout (numbers; a record list as a:b:c ...):
  quizend <right> <wrong> <total> 0  50/14  quizscore <right> <points>  50/15
  quizprizes <item>:<count> ...   50/16      quizsignup <result> [<money>] 50/17
  quizflag <1|2>                  50/45
  roaming <npc>:<x>:<y>:<mode> ... 50/18     citynpcsgone <npc> ... 50/19
  citynpcs <npc> ...              50/20      spotvalues <spot>:<value> ... 50/21
  boutjoiners <bout> <seconds> <player>:<camp> ...  50/33
  boutleft <player> 50/35   boutclosed 50/37   leftbattle <id> 50/40   toofew 50/41
  boutrefused <1|2> 50/46
  tourneynext <yyyy-mm-dd> <hh:mm:ss> <text>  50/86 byte 1 (the date as a double)
  tourneytop <name> ...           50/86 byte 2
  tourneyresults <held> <shown> <name> ...  50/86 byte 3
  npcappears <kind> <map> <x> <y> 50/90      traveller <place> 50/92
  mallresult <r> 50/95            purchase <r> 50/99
  (the prize games' 96-120 are casino_records.py's lines)
Any of these lines, the ones above and casino_records.py's may end in "cut <n>": the
record without its last n bytes.

The sect war's, the quiz's, the query pop-up's (48, 49/43, 49/67, 49/90, 155/4, 5, 28),
the fighter pickers' and the war shop's (49/28/2, 49/28/3, 155/26), the quiz verdict's
target text (17), the list pop-up's choices from the own character (49/54, 49/54/11,
49/56, 49/106/0, 49/116, 49/118, 49/125, 49/126, 49/141, 49/142, 49/148/1-2, 49/149,
49/162, 155/62), the campaign list's and lobby's (49/33-41, 44, 45) and the team
contest's (49/102-104, 49/106 with byte 1) requests are decoded by decode_request(code, body) into {"event": "event_request", "name", fields...}
(the campaign's name as "text" in hex, a team password only as "password_length"), or
{"event": "event_request_bad", "name", "reason"} when the length is wrong.

  event_records.py            checks the decoders on records of known layout, prints ok

The client's replies are checked by check_reply(code, body, keys): True when the record
is the fixed reply of that code, False when it is that code with other contents, None for
other codes.
"""

import datetime
import struct

import casino_records


def event(sub_code, data=b""):
    return bytes([sub_code]) + data


def light_shadow(character, effect, seconds=0):
    return event(130, struct.pack("<BihI", 4, character, effect, seconds))


def own_tick(sub):
    return struct.pack("<B", sub)


def session_values(decay):
    return struct.pack("<Bii", 4, 0, decay)


def art_updated(art, level, experience):
    return struct.pack("<HHi", art, level, experience)


def art_show(character, kind):
    return struct.pack("<BIB", 33, character, kind)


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


def short_text(text):
    """A length byte and the text (GBK)."""
    data = text.encode("gbk")[:255]
    return bytes([len(data)]) + data


def bout_list(bouts):
    """50/31: 9-byte records (bout 1..10, int32 opener id, the three camps' member counts,
    status: 1 started); the opener's name is the client's own view of the character."""
    out = b""
    for n, opener, counts, status in bouts:
        out += struct.pack("<Bi", n, opener) + bytes((list(counts) + [0, 0, 0])[:3]) + bytes([status])
    return event(31, out)


def bout_opened(bout, seconds):
    return event(32, struct.pack("<BBH", 1, bout, seconds))


def bout_joined(player, camp):
    return event(34, struct.pack("<BiB", 1, player, camp))


def battlefield(scene):
    return event(36, struct.pack("<H", scene))


def quiz_question(question, answers):
    """50/12: the question and four answers, each a length byte and its text."""
    return event(12, short_text(question) + b"".join(short_text(a) for a in answers))


def quiz_verdict(result):
    return event(13, bytes([result]))


def unit_status(owner, status, a, b, c):
    """50/79: one 13-byte record (owner, status 1..4, A, B, C)."""
    return event(79, struct.pack("<iBHIH", owner, status, a, b, c))


def unit_clear(owner, status, mode):
    return event(85, struct.pack("<iBB", owner, status, mode))


def unit_value(unit, value):
    return event(81, struct.pack("<iI", unit, value))


def unit_pair(first, second, value):
    return event(84, struct.pack("<iiI", first, second, value))


def unit_display(unit, value):
    return event(87, struct.pack("<iB", unit, value))


# The event group's messages of a plain layout: script word -> (sub-code, struct format of
# the numbers that head the message, struct format of each record after them or None).
_LAYOUTS = {
    "quizend": (14, "<HHii", None),
    "quizscore": (15, "<ii", None),
    "quizprizes": (16, "", "<HHBB"),
    "quizsignup": (17, "<B", "<i"),
    "quizflag": (45, "<B", None),
    "roaming": (18, "", "<iHHB"),
    "citynpcsgone": (19, "", "<i"),
    "citynpcs": (20, "", "<i"),
    "spotvalues": (21, "", "<BH"),
    "boutjoiners": (33, "<BH", "<iB"),
    "boutleft": (35, "<i", None),
    "boutclosed": (37, "", None),
    "leftbattle": (40, "<i", None),
    "toofew": (41, "", None),
    "boutrefused": (46, "<B", None),
    "npcappears": (90, "<HHHH", None),
    "traveller": (92, "<B", None),
    "mallresult": (95, "<B", None),
    "purchase": (99, "<B", None),
}


def laid_out(word, head, records=()):
    """The message of `word` with the head numbers and the records (tuples of numbers).
    The quiz end and the quiz prizes carry unused fields: give them as 0."""
    sub, head_form, record_form = _LAYOUTS[word]
    out = struct.pack(head_form, *head) if head_form else b""
    if records and record_form is None:
        raise ValueError("%s takes no records" % word)
    for record in records:
        out += struct.pack(record_form, *record)
    return event(sub, out)


def _date_double(day, time="00:00:00"):
    """A date and time as the server's double: days since 1899-12-30 and the day's part."""
    y, m, d = (int(x) for x in day.split("-"))
    hh, mm, ss = (int(x) for x in time.split(":"))
    return float((datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days) + (hh * 3600 + mm * 60 + ss) / 86400.0


def tourney_next(day, time, text):
    """50/86 byte 1: the next match's date and time and the opponent line (the rest)."""
    return event(86, bytes([1]) + struct.pack("<d", _date_double(day, time)) + text.encode("gbk"))


def tourney_top(names):
    return event(86, bytes([2]) + b"".join(short_text(n) for n in names))


def tourney_results(held, shown, names):
    return event(86, bytes([3]) + struct.pack("<HH", held, shown) + b"".join(short_text(n) for n in names))


# The client's requests: (code, sub-code) -> (name, struct format of the rest, field names).
_REQUESTS = {
    (49, 9): ("quiz_answer", "<B", ("answer",)),
    (49, 10): ("quiz_inquiry", "", ()),
    (49, 11): ("quiz_exchange", "<HH", ("price", "count")),
    (49, 22): ("bout_open", "", ()),
    (49, 23): ("bout_enter", "<B", ("bout",)),
    (49, 24): ("camp_join", "<BB", ("bout", "camp")),
    (49, 25): ("bout_start_check", "<B", ("bout",)),
    (49, 26): ("battlefield", "<BH", ("bout", "scene")),
    (49, 27): ("bout_close_or_start", "<BB", ("bout", "action")),
    (49, 32): ("quiz_give_up", "", ()),
    (155, 4): ("tournament_query", "<BBB", ("a", "b", "number")),
    (155, 5): ("tournament_edition", "<B", ("number",)),
    (155, 28): ("task_answer", "<BB", ("answer", "group")),
    (155, 26): ("duel_join", "<BBB", ("selection", "side", "mode")),
    (49, 43): ("contest_history", "<B", ("board",)),
    (49, 67): ("coin_exchange_confirm", "", ()),
    # The list pop-up's choices built from the own character.
    (49, 56): ("attribute_art_text", "<HH", ("art", "key")),
    (49, 116): ("weapon_attribute_art", "<HH", ("art", "key")),
    (49, 118): ("attribute_forget", "<HH", ("variant", "code")),
    (49, 125): ("crystal_choice", "<H", ("crystal",)),
    (49, 126): ("crystal_target", "<HH", ("struck", "chosen")),
    (49, 141): ("guardian_god_item", "<HB", ("item", "slot")),
    (49, 142): ("guardian_god_flower", "<HB", ("item", "slot")),
    (49, 149): ("guardian_god_choice", "<B", ("entry",)),
    (49, 162): ("life_skill_choice", "<BBBH", ("skill", "tier", "rank", "item")),
    (155, 62): ("crystal_weapon", "<HHB", ("item", "variant", "item_byte")),
    # The campaign list and lobby.
    (49, 33): ("campaign_join", "<i", ("creator",)),
    (49, 34): ("campaign_leave", "<B", ("seat",)),
    (49, 35): ("campaign_camp_change", "<BB", ("camp", "seat")),
    (49, 36): ("campaign_seat_state", "<BB", ("state", "seat")),
    (49, 37): ("campaign_kick", "<iB", ("player", "seat")),
    (49, 38): ("campaign_mode_set", "<B", ("mode",)),
    (49, 40): ("campaign_lobby_leave", "", ()),
    (49, 41): ("campaign_start", "", ()),
    (49, 44): ("campaign_confirm", "<B", ("seat",)),
    (49, 45): ("campaign_confirm_cancel", "<B", ("seat",)),
    # The team contest and its prize box.
    (49, 104): ("king_team_option", "<B", ("team",)),
}

# Requests that end in a text: (code, sub-code) -> (name, struct format of the fields
# before it, their names, least and most bytes of the text, whether it is a password).
# A text is noted as hex; of a password (the peer prints its notes) only the length.
_TEXT_REQUESTS = {
    (49, 39): ("campaign_open", "", (), 1, 16, False),
    (49, 102): ("king_team_found", "", (), 0, 8, True),
    (49, 103): ("king_team_sign_up", "<B", ("team",), 0, 8, True),
}


def _decode_text_request(key, rest):
    name, form, fields, least, most, secret = _TEXT_REQUESTS[key]
    head = struct.calcsize(form)
    if not head + least <= len(rest) <= head + most:
        return {"event": "event_request_bad", "name": name,
                "reason": "%d bytes, not %d to %d" % (len(rest), head + least, head + most)}
    values = struct.unpack(form, rest[:head]) if form else ()
    note = dict(zip(fields, values), event="event_request", name=name)
    if secret:
        note["password_length"] = len(rest) - head
    else:
        note["text"] = rest[head:].hex()
    return note


def _decode_box_exchange(rest):
    """49/106 with byte 1: the prize box's exchange (LE16 item id, LE16 number); the
    same sub-code with byte 0 belongs to the item exchange and is not decoded here."""
    if rest[:1] != b"\x01":
        return None
    if len(rest) != 5:
        return {"event": "event_request_bad", "name": "king_box_exchange", "reason": "%d bytes, not 5" % len(rest)}
    item, number = struct.unpack("<HH", rest[1:])
    return {"event": "event_request", "name": "king_box_exchange", "item": item, "number": number}

# Requests whose second byte picks the form: (code, sub-code, byte) -> (name, struct format
# of the rest, field names).
_SUB_REQUESTS = {
    (49, 28, 2): ("fighter_hire", "<H", ("fighter",)),
    (49, 28, 3): ("war_shop_buy", "<H", ("item",)),
    (49, 54, 11): ("attribute_art_set", "<H", ("key",)),
    (49, 106, 0): ("item_exchange_amount", "<HH", ("item", "amount")),
    (49, 148, 1): ("guardian_god_first", "<B", ("entry",)),
    (49, 148, 2): ("guardian_god_second", "<B", ("entry",)),
}


def _fields(name, form, fields, rest):
    if len(rest) != struct.calcsize(form):
        return {"event": "event_request_bad", "name": name,
                "reason": "%d bytes, not %d" % (len(rest), struct.calcsize(form))}
    values = struct.unpack(form, rest) if form else ()
    return dict(zip(fields, values), event="event_request", name=name)


def _decode_other(code, body):
    """The requests that do not fit the plain tables: the action request (48: target, six
    option bytes, two int32 and two int16 values, then the sender's sequence and check
    byte), the target text (17: int32 value, kind byte, the text as hex), the tournament
    query (49/90: byte 1-3, byte 3 with an LE16 edition) and the attribute add (49/54:
    attribute code, LE16 key; code 11 is the art set)."""
    if code == 48:
        if len(body) < 22:
            return {"event": "event_request_bad", "name": "action", "reason": "%d bytes" % len(body)}
        values = struct.unpack_from("<i6BiiHH", body)
        return {"event": "event_request", "name": "action", "target": values[0], "options": list(values[1:7]),
                "first": values[7], "second": values[8], "third": values[9], "fourth": values[10]}
    if code == 17:
        if len(body) < 5:
            return {"event": "event_request_bad", "name": "target_text", "reason": "%d bytes" % len(body)}
        value, kind = struct.unpack_from("<iB", body)
        return {"event": "event_request", "name": "target_text", "value": value, "kind": kind, "text": body[5:].hex()}
    key3 = (code, body[0], body[1]) if len(body) > 1 else None
    if key3 in _SUB_REQUESTS:
        return _fields(*_SUB_REQUESTS[key3], body[2:])
    if (code, body[0]) == (49, 90):
        query = body[1] if len(body) > 1 else 0
        form = "<BH" if query == 3 else "<B"
        note = _fields("contest_query", form, ("query", "edition") if query == 3 else ("query",), body[1:])
        if note["event"] == "event_request" and query not in (1, 2, 3):
            return {"event": "event_request_bad", "name": "contest_query", "reason": "query %d" % query}
        return note
    if (code, body[0]) == (49, 54):
        return _fields("attribute_add", "<BH", ("code", "key"), body[1:])
    return None


def decode_request(code, body):
    """One of the requests above as a dict; None for other records."""
    if not body:
        return None
    other = _decode_other(code, body)
    if other is not None:
        return other
    key, rest = (code, body[0]), body[1:]
    if key in _TEXT_REQUESTS:
        return _decode_text_request(key, rest)
    if key == (49, 106):
        return _decode_box_exchange(rest)
    if key not in _REQUESTS:
        return None
    return _fields(*_REQUESTS[key], rest)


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
    """One script line as ("send", code, record) or ("servermove", record); a line ending
    in "cut <n>" sends its record without the last n bytes."""
    a = line.split()
    if len(a) >= 3 and a[-2] == "cut" and a[-1].isdigit():
        prefix = " ".join(a[:-2])
        step = script_step(prefix) or casino_records.script_step(prefix)
        if step is None or step[0] != "send":
            return step
        return ("send", step[1], step[2][:max(0, len(step[2]) - int(a[-1]))])
    return _script_step(a)


def _numbers(args):
    return [int(v, 0) for v in args]


def _script_step(a):
    op = a[0]
    if op in _LAYOUTS:
        sub, head_form, record_form = _LAYOUTS[op]
        n = len(struct.unpack(head_form, bytes(struct.calcsize(head_form)))) if head_form else 0
        records = []
        for entry in a[1 + n:]:
            records.append(tuple(_numbers(entry.split(":"))))
        return ("send", 50, laid_out(op, _numbers(a[1:1 + n]), records))
    if op == "tourneynext":
        return ("send", 50, tourney_next(a[1], a[2], " ".join(a[3:])))
    if op == "tourneytop":
        return ("send", 50, tourney_top(a[1:]))
    if op == "tourneyresults":
        return ("send", 50, tourney_results(int(a[1]), int(a[2]), a[3:]))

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
    if op == "tick":
        return ("send", 138, own_tick(2))
    if op == "deathwear":
        return ("send", 138, own_tick(1))
    if op == "decay":
        return ("send", 20, session_values(int(a[1])))
    if op == "arts":
        return ("send", 128, art_updated(int(a[1]), int(a[2]), int(a[3])))
    if op == "teleportshow":
        return ("send", 185, art_show(int(a[1]), int(a[2])))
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
    if op == "bouts":
        bouts = []
        for entry in a[1:]:
            n, opener, counts, status = entry.split(":")
            bouts.append((int(n), int(opener), [int(c) for c in counts.split(",")], int(status)))
        return ("send", 50, bout_list(bouts))
    if op == "boutopened":
        return ("send", 50, bout_opened(int(a[1]), int(a[2])))
    if op == "boutjoined":
        return ("send", 50, bout_joined(int(a[1]), int(a[2])))
    if op == "battlefield":
        return ("send", 50, battlefield(int(a[1])))
    if op == "question":
        return ("send", 50, quiz_question(a[1], a[2].split("|")))
    if op == "answered":
        return ("send", 50, quiz_verdict(int(a[1])))
    numbers = [int(v) for v in a[1:]] if all(v.lstrip("-").isdigit() for v in a[1:]) else None
    units = {"unitstatus": (unit_status, 5), "unitclear": (unit_clear, 3), "unitvalue": (unit_value, 2),
             "unitpair": (unit_pair, 3), "unitdisplay": (unit_display, 2)}
    if op in units and numbers is not None and len(numbers) == units[op][1]:
        return ("send", 50, units[op][0](*numbers))
    if op == "battlebyte":
        return ("send", 50, event(88, bytes([int(a[1])])))
    return None


def _self_check():
    # The own character's lines, laid out as the client reads them.
    assert script_step("tick") == ("send", 138, b"\x02")
    assert script_step("deathwear") == ("send", 138, b"\x01")
    assert script_step("decay 5") == ("send", 20, b"\x04" + bytes(4) + b"\x05\x00\x00\x00")
    assert script_step("arts 1101 3 0") == ("send", 128, bytes.fromhex("4d04030000000000"))
    assert script_step("teleportshow 20 2") == ("send", 185, bytes.fromhex("211400000002"))
    cases = [
        (b"\x21" + struct.pack("<i", 9002), {"name": "campaign_join", "creator": 9002}),
        (b"\x22\x03", {"name": "campaign_leave", "seat": 3}),
        (b"\x23\x02\x05", {"name": "campaign_camp_change", "camp": 2, "seat": 5}),
        (b"\x24\x02\x07", {"name": "campaign_seat_state", "state": 2, "seat": 7}),
        (b"\x25" + struct.pack("<iB", 4321, 9), {"name": "campaign_kick", "player": 4321, "seat": 9}),
        (b"\x26\x21", {"name": "campaign_mode_set", "mode": 0x21}),
        (b"\x27" + "论剑".encode("gbk"), {"name": "campaign_open", "text": "论剑".encode("gbk").hex()}),
        (b"\x28", {"name": "campaign_lobby_leave"}),
        (b"\x29", {"name": "campaign_start"}),
        (b"\x2c\x02", {"name": "campaign_confirm", "seat": 2}),
        (b"\x2d\x02", {"name": "campaign_confirm_cancel", "seat": 2}),
        (b"\x66", {"name": "king_team_found", "password_length": 0}),
        (b"\x66abc", {"name": "king_team_found", "password_length": 3}),
        (b"\x67\x04", {"name": "king_team_sign_up", "team": 4, "password_length": 0}),
        (b"\x67\x04pw", {"name": "king_team_sign_up", "team": 4, "password_length": 2}),
        (b"\x68\x0b", {"name": "king_team_option", "team": 11}),
        (b"\x6a\x01" + struct.pack("<HH", 41004, 6), {"name": "king_box_exchange", "item": 41004, "number": 6}),
    ]
    for body, want in cases:
        assert decode_request(49, body) == dict(want, event="event_request"), (body, decode_request(49, body))
    # Wrong lengths are named; the item exchange's 106/0, the menu's 105 and other codes
    # are not campaign requests.
    for body in (b"\x21\x01", b"\x2c", b"\x2c\x01\x02", b"\x28\x00", b"\x27", b"\x27" + b"x" * 17,
                 b"\x66" + b"x" * 9, b"\x67", b"\x6a\x01\x00"):
        assert decode_request(49, body)["event"] == "event_request_bad", body
    for code, body in ((49, b"\x69"), (50, b"\x21" + bytes(4)), (49, b""), (49, b"\x1c\x04\x00\x00")):
        assert decode_request(code, body) is None, body

    # The quiz, the pop-up, the pickers, the shop and the list choices: (code, body, fields).
    action = struct.pack("<i6BiiHH", 0, 1, 2, 1, 5, 0, 5, 9607, 1234, 0, 2) + struct.pack("<IB", 77, 9)
    cases = [
        (17, struct.pack("<iB", 20001, 3), {"name": "target_text", "value": 20001, "kind": 3, "text": ""}),
        (48, action, {"name": "action", "target": 0, "options": [1, 2, 1, 5, 0, 5], "first": 9607,
                      "second": 1234, "third": 0, "fourth": 2}),
        (49, b"\x1c\x02" + struct.pack("<H", 58019), {"name": "fighter_hire", "fighter": 58019}),
        (49, b"\x1c\x03" + struct.pack("<H", 48040), {"name": "war_shop_buy", "item": 48040}),
        (49, b"\x2b\x64", {"name": "contest_history", "board": 100}),
        (49, b"\x43", {"name": "coin_exchange_confirm"}),
        (49, b"\x5a\x02", {"name": "contest_query", "query": 2}),
        (49, b"\x5a\x03\x07\x00", {"name": "contest_query", "query": 3, "edition": 7}),
        (155, b"\x1a\x2a\x01\x02", {"name": "duel_join", "selection": 42, "side": 1, "mode": 2}),
        (49, b"\x36\x0c" + struct.pack("<H", 812), {"name": "attribute_add", "code": 12, "key": 812}),
        (49, b"\x36\x0b" + struct.pack("<H", 812), {"name": "attribute_art_set", "key": 812}),
        (49, b"\x38" + struct.pack("<HH", 2708, 812), {"name": "attribute_art_text", "art": 2708, "key": 812}),
        (49, b"\x6a\x00" + struct.pack("<HH", 44080, 3), {"name": "item_exchange_amount", "item": 44080, "amount": 3}),
        (49, b"\x74" + struct.pack("<HH", 1107, 5), {"name": "weapon_attribute_art", "art": 1107, "key": 5}),
        (49, b"\x76" + struct.pack("<HH", 3, 12), {"name": "attribute_forget", "variant": 3, "code": 12}),
        (49, b"\x7d" + struct.pack("<H", 44083), {"name": "crystal_choice", "crystal": 44083}),
        (49, b"\x7e" + struct.pack("<HH", 44080, 44085), {"name": "crystal_target", "struck": 44080, "chosen": 44085}),
        (49, b"\x8d" + struct.pack("<HB", 44093, 1), {"name": "guardian_god_item", "item": 44093, "slot": 1}),
        (49, b"\x8e" + struct.pack("<HB", 37185, 2), {"name": "guardian_god_flower", "item": 37185, "slot": 2}),
        (49, b"\x94\x01\x02", {"name": "guardian_god_first", "entry": 2}),
        (49, b"\x94\x02\x01", {"name": "guardian_god_second", "entry": 1}),
        (49, b"\x95\x02", {"name": "guardian_god_choice", "entry": 2}),
        (49, b"\xa2\x03\x02\x07" + struct.pack("<H", 28300), {"name": "life_skill_choice", "skill": 3, "tier": 2,
                                                                   "rank": 7, "item": 28300}),
        (155, b"\x3e" + struct.pack("<HHB", 12521, 4, 1), {"name": "crystal_weapon", "item": 12521, "variant": 4,
                                                          "item_byte": 1}),
    ]
    for code, body, want in cases:
        assert decode_request(code, body) == dict(want, event="event_request"), (code, body, decode_request(code, body))
    for code, body in ((48, bytes(21)), (17, bytes(4)), (49, b"\x1c\x02\x01"), (49, b"\x5a\x03\x07"),
                       (49, b"\x5a\x04"), (49, b"\x43\x00"), (155, b"\x1a\x01\x01"), (49, b"\x36\x0c\x01"),
                       (49, b"\xa2\x03\x02\x07")):
        assert decode_request(code, body)["event"] == "event_request_bad", (code, body)

    # Builders: the layouts, the cut form (also of the casino lines), the tournament records.
    assert script_step("quizend 0 0 5 0") == ("send", 50, b"\x0e" + struct.pack("<HHii", 0, 0, 5, 0))
    assert script_step("quizprizes 48015:0:0:2 48015:0:0:3")[2] == b"\x10" + struct.pack("<HHBBHHBB", 48015, 0, 0, 2,
                                                                                           48015, 0, 0, 3)
    assert script_step("quizsignup 1 5000")[2] == b"\x11\x01" + struct.pack("<i", 5000)
    assert script_step("quizsignup 2")[2] == b"\x11\x02"
    assert script_step("boutjoiners 4 90 20:2 21:3")[2] == b"\x21\x04" + struct.pack("<HiBiB", 90, 20, 2, 21, 3)
    assert script_step("roaming 59002:300:200:1 cut 1")[2] == b"\x12" + struct.pack("<iHH", 59002, 300, 200)
    assert script_step("boxspin 1 37509 10 cut 2")[2] == b"\x74\x01\x85"
    assert script_step("tourneyresults 7 5")[2] == b"\x56\x03" + struct.pack("<HH", 7, 5)
    next_match = script_step("tourneynext 2026-12-18 12:30:05 Bob")[2]
    assert next_match[:2] == b"\x56\x01" and next_match[10:] == b"Bob"
    assert struct.unpack("<d", next_match[2:10])[0] == 46374.0 + (12 * 3600 + 30 * 60 + 5) / 86400.0
    try:
        laid_out("boutclosed", (), [(1,)])
        raise AssertionError("records on a message without records")
    except ValueError:
        pass
    print("ok")


if __name__ == "__main__":
    _self_check()
