#!/usr/bin/env python3
"""The test peer's side of the carts, the headquarters talks and siege times, the sect
status and the game-table lobby (Python 3, standard library only), written from the
messages' description independently of the client's code. Integers are little-endian.

  185 cart messages (first payload byte the sub-code):
    1  per cart: uint16 id, byte position code, byte n, n x (int32 id, byte seat)
    2  uint16 id, byte station id, passenger entries to the end
    3  uint16 id, byte station id            4  uint16 id, byte (unused), entries
    5  uint16 id, int32 ids to the end       6  uint16 id, byte position code, entries
    7  uint16 id                             8, 9, 10 nothing    11 byte result
  181/9 siege times (8 x (byte, double)), 181/10 guard talk, 181/11 bookings (uint16 day,
  up to 8 x (slot, headquarters)), 181/12 (slot, result).
  184/32..42 the lobby; 191/7 the 104-byte sect status block.

  188/61 a roadside encounter: byte talk kind - 5 (1..11), byte outcome (1..4); the
  client answers the player's choice with 158/54 and one byte, the line 1..4, noted as
  {"event": "roadside_choice", "line": n} (or "roadside_choice_bad" for another length
  or line).

  153 the cart requests, each noted as {"event": "cart_request", "sub": s, ...} with its
  fields (or "cart_request_bad" with the payload's hex for a wrong length):
    1 boarding alone, 3 with the own team: "cart" (uint16), "station", "ticket" (uint16),
      "variant" (uint16), "byte", then "destination" (a byte, only with a pass); sub-code 3
      adds "own" (int32) and "members" (int32 each, at most 6)
    2 leaving alone: "cart", "station", "seat"; 4 with the own team: "cart", "station", "own",
      "seat", then "members": [id, seat] per 5-byte entry
    5 buying a ticket: "line", "boarding", "alighting", "kind" (1 single, 7 group)
  153/35, the item recycling, noted as "recycle_request" with "items": [id, variant, byte,
  count] per 7-byte group (uint16, uint16, byte, uint16)

  138 the wedding requests, 147 and 152 the item giving window's and 161/17 the sect store's,
  each noted as {"event": "wedding_request" or "give_request", "code": c, "sub": s, ...}
  (or "..._bad" with the payload's hex):
    138/2 "time" (uint32 calendar value); 3, 8 "prizes": three [id, value, byte] (uint16,
      uint16, byte); 4 "names" (a length byte and the name each); 7 "id" (int32), "answer"
    147/2 "items": [id, variant, byte] per 5-byte group; 147/14 "item", "variant", "byte",
      "count" (a byte)
    152/2 "items": the two [id, variant, byte]; 152/151 nothing; 152/152 "counts": [id,
      count] per uint16 pair; 161/17 "item", "variant", "byte", "count" (uint16)

  152 the lobby's requests, each noted as {"event": "lobby_request", "sub": s, ...} with its
  fields (or "lobby_request_bad" for a wrong length): 22 page (kind, page); 24, 27, 28
  (kind, table); 25 the table's settings (kind, table, 6-byte password, move time, the
  description to the end; the password is noted only as blank or not); 26 join (kind,
  table, optional 6-byte password); 182 and 188 (table, stake level, chip kind); 193
  (kind, table, chip kind, int32 amount).

  161 the sect head's requests and 164 the own child's requests, each noted as
  {"event": "sect_request" or "child_request", "sub": s, ...} with its fields (or
  "..._bad" with the payload's hex for a wrong length):
    161/2 "rules": [rule, text] per changed rule (byte rule, byte length, text)
    161/3 "rows": [row, hex of the 11-byte row] per row switched on; 161/4 "row"
    161/7 "ids": the eight duty places (int32 each); 161/20 "points" and "values" (ten int16)
    161/25 "notes": [number, title, content] per changed note (byte number, byte length,
      16-byte blank-padded title and the content)
    164/8, 9 "items" and 152/173, 174 (noted as "storage_request") "items": [id, amount,
      byte] per 5-byte entry; 164/10, 11 "item", "amount", "byte", "place"; 164/12 "name";
      164/13 nothing; 164/15 "route" and "items" (uint16, byte n, n entries); 164/18, 19
      "ids": ten uint16; 164/22 "id"; 164/25, 26 "choice": byte 1 (everything) or 2
    152/176 (noted as "storage_request") "kind", "zero", "byte"

Script lines (read by peer.py); "cut <n>" at the end of any of them sends only the first
n bytes of the payload (the sub-code byte counts), a truncated record:
  cart <sub> <hex>            send 185 with the sub-code and the hex bytes
  carts <id>:<code>[:<pid>/<seat>...] ...   send 185/1 with those records
  encounter <kind> <outcome>  send 188/61 opening the talk of that kind (6..16)
  siegeresult <slot> <result> send 181/12
  lobby <sub> <hex>           send 184 with the sub-code and the hex bytes
  sects <sect>:<head>:<name>:<id>/<id>/... ...   send 67 with those sect records (eight
                              duty places each, missing ones 0)
  sectstatus <name> <holder>,... <member>:<title>:<status> ...   send 191/7 with the eight
                              duty holders ("-" for none) and the members
  lobbytables <kind> <n>:<state>:<move>:<chip>:<amount or level>:<description>:<id>/<id>...
                              send 184/32 with those tables ("-" for an empty description)
Usage: transport_records.py cart-state 101:1:77/3   (prints the payload's hex)
"""

import struct
import sys


def passengers(entries):
    return b"".join(struct.pack("<iB", pid, seat) for pid, seat in entries)


def cart_state(records):
    """185/1: records of (cart id, position code, [(passenger id, seat)])."""
    out = bytes([1])
    for cid, code, entries in records:
        out += struct.pack("<HBB", cid, code, len(entries)) + passengers(entries)
    return out


def cart_arrival(cid, station, entries=()):
    return struct.pack("<BHB", 2, cid, station) + passengers(entries)


def cart_departure(cid, station):
    return struct.pack("<BHB", 3, cid, station)


def cart_boarding(cid, entries):
    return struct.pack("<BHB", 4, cid, 0) + passengers(entries)


def cart_gone(cid, ids):
    return struct.pack("<BH", 5, cid) + b"".join(struct.pack("<i", i) for i in ids)


def cart_enters(cid, code, entries=()):
    return struct.pack("<BHB", 6, cid, code) + passengers(entries)


def cart_removed(cid):
    return struct.pack("<BH", 7, cid)


def cart_note(sub, result=None):
    return bytes([sub]) + (bytes([result]) if result is not None else b"")


def siege_times(values):
    """181/9: eight (unused byte, double) records; missing ones are 0."""
    vals = list(values) + [0.0] * (8 - len(values))
    return bytes([9]) + b"".join(struct.pack("<Bd", 0, v) for v in vals[:8])


def guard_talk():
    return bytes([10])


def siege_bookings(day, bookings):
    return struct.pack("<BH", 11, day) + b"".join(bytes([s, h]) for s, h in bookings)


def siege_result(slot, result):
    return bytes([12, slot, result])


def sect_status(members, merge_votes, merge_state, name=b""):
    block = bytearray(104)
    block[40] = len(name[:8])
    block[41:41 + len(name[:8])] = name[:8]
    struct.pack_into("<H", block, 65, members)
    struct.pack_into("<H", block, 96, merge_votes)
    block[100] = merge_state
    return bytes([7]) + bytes(block)


def name_field(name, size):
    """A length-prefixed name in a zero-padded field of `size` bytes."""
    text = name[:size - 1]
    return (bytes([len(text)]) + text).ljust(size, b"\0")


def sect_table(records):
    """Code 67: uint16 n, n 47-byte records (int32 head, uint16 sect id, 9-byte name,
    eight int32 duty places)."""
    out = struct.pack("<H", len(records))
    for sect, head, name, places in records:
        out += struct.pack("<iH", head, sect) + name_field(name, 9) + struct.pack("<8i", *places)
    return out


def sect_status_members(name, holders, members):
    """191/7 for the status and duty windows: the 104-byte block with the sect's name and
    member count, the eight duty holders' 17-byte names, uint16 n and n 27-byte members
    (17-byte name, 9-byte title, byte status: 1 member, 0 novice)."""
    out = sect_status(len(members), 0, 0, name)
    for holder in holders:
        out += name_field(holder, 17)
    out += struct.pack("<H", len(members))
    for member, title, status in members:
        out += name_field(member, 17) + name_field(title, 9) + bytes([status])
    return out


def lobby_tables(kind, tables):
    """184/32: (number, state, move time, chip kind, amount or level, description, seat ids)."""
    out = bytes([32])
    for n, state, move, chip, value, desc, seats in tables:
        out += bytes([n, state, move])
        if kind in (1, 2, 4):
            out += struct.pack("<Bi", chip, value)
        elif kind in (5, 6):
            out += bytes([chip, value])
        out += bytes([len(desc)]) + desc
        out += b"".join(struct.pack("<i", s) for s in seats)
    return out


def lobby_seat(sub, kind, table, player):
    return struct.pack("<BBBi", sub, kind, table, player)


def lobby_start(kind, table):
    return bytes([39, kind, table])


def roadside_encounter(kind, outcome):
    return bytes([61, kind - 5, outcome])


LOBBY_FORMS = {22: "<BB", 24: "<BB", 27: "<BB", 28: "<BB", 182: "<BBB", 188: "<BBB", 193: "<BBBi"}
LOBBY_FIELDS = {22: ("kind", "page"), 24: ("kind", "table"), 27: ("kind", "table"), 28: ("kind", "table"),
                182: ("table", "level", "chip"), 188: ("table", "level", "chip"),
                193: ("kind", "table", "chip", "amount")}


def check_lobby_request(body):
    """The lobby's 152 requests decoded (None for other sub-codes)."""
    sub, rest = body[0], body[1:]
    note = {"event": "lobby_request", "sub": sub}
    if sub in LOBBY_FORMS:
        if len(rest) != struct.calcsize(LOBBY_FORMS[sub]):
            return {"event": "lobby_request_bad", "sub": sub, "payload": body.hex()}
        note.update(zip(LOBBY_FIELDS[sub], struct.unpack(LOBBY_FORMS[sub], rest)))
        return note
    if sub == 25:
        if len(rest) < 9 or len(rest) > 109:
            return {"event": "lobby_request_bad", "sub": sub, "payload": body.hex()}
        note.update(kind=rest[0], table=rest[1], password_blank=rest[2:8] == b" " * 6, move=rest[8],
                    description=rest[9:].decode("gbk", "replace"))
        return note
    if sub == 26:
        if len(rest) not in (2, 8):
            return {"event": "lobby_request_bad", "sub": sub, "payload": body.hex()}
        note.update(kind=rest[0], table=rest[1], with_password=len(rest) == 8)
        return note
    return None


def item_entries(data):
    """5-byte entries (uint16 id, uint16 amount, byte), None when the length is not whole."""
    if len(data) % 5:
        return None
    return [list(struct.unpack_from("<HHB", data, at)) for at in range(0, len(data), 5)]


def sect_request_fields(sub, rest):
    """The fields of a 161 request, None for a malformed one, {} for an unknown sub-code."""
    if sub == 2:
        rules, at = [], 0
        while at < len(rest):
            if at + 2 > len(rest) or at + 2 + rest[at + 1] > len(rest):
                return None
            rules.append([rest[at], rest[at + 2:at + 2 + rest[at + 1]].decode("gbk", "replace")])
            at += 2 + rest[at + 1]
        return {"rules": rules}
    if sub == 3:
        if len(rest) % 12:
            return None
        return {"rows": [[rest[at], rest[at + 1:at + 12].hex()] for at in range(0, len(rest), 12)]}
    if sub == 4:
        return {"row": rest[0]} if len(rest) == 1 else None
    if sub == 7:
        return {"ids": list(struct.unpack("<8i", rest))} if len(rest) == 32 else None
    if sub == 20:
        if len(rest) != 21:
            return None
        return {"points": rest[0], "values": list(struct.unpack("<10h", rest[1:]))}
    if sub == 25:
        notes, at = [], 0
        while at < len(rest):
            if at + 2 > len(rest) or rest[at + 1] < 16 or at + 2 + rest[at + 1] > len(rest):
                return None
            text = rest[at + 2:at + 2 + rest[at + 1]]
            notes.append([rest[at], text[:16].decode("gbk", "replace"), text[16:].decode("gbk", "replace")])
            at += 2 + rest[at + 1]
        return {"notes": notes}
    return {}


def child_request_fields(sub, rest):
    """The fields of a 164 request, None for a malformed one, {} for an unknown sub-code."""
    if sub in (8, 9):
        items = item_entries(rest)
        return {"items": items} if items else None
    if sub in (10, 11):
        if len(rest) != 6:
            return None
        return dict(zip(("item", "amount", "byte", "place"), struct.unpack("<HHBB", rest)))
    if sub == 12:
        return {"name": rest.decode("gbk", "replace")} if rest else None
    if sub == 13:
        return {} if not rest else None
    if sub == 15:
        if len(rest) < 3:
            return None
        items = item_entries(rest[3:])
        if items is None or len(items) != rest[2]:
            return None
        return {"route": struct.unpack_from("<H", rest)[0], "items": items}
    if sub in (18, 19):
        return {"ids": list(struct.unpack("<10H", rest))} if len(rest) == 20 else None
    if sub == 22:
        return {"id": struct.unpack("<i", rest)[0]} if len(rest) == 4 else None
    if sub in (25, 26):
        return {"choice": rest[0]} if len(rest) == 1 and rest[0] in (1, 2) else None
    return {}


def storage_request_fields(sub, rest):
    """152/173, 174 (the storage bag) and 176 (a child's special item); None when not one."""
    if sub in (173, 174):
        items = item_entries(rest)
        return {"items": items} if items is not None else {"bad": True}
    if sub == 176:
        return dict(zip(("kind", "zero", "byte"), rest)) if len(rest) == 3 else {"bad": True}
    return None


def family_note(event, sub, fields, body):
    if fields is None or fields.get("bad"):
        return {"event": event + "_bad", "sub": sub, "payload": body.hex()}
    return dict(fields, event=event, sub=sub)


TICKET_PASSES = range(38101, 38106)


def cart_request_fields(sub, rest):
    """The fields of a 153 cart request, None for a malformed one, {} for another sub-code."""
    if sub in (1, 3):
        if len(rest) < 8:
            return None
        cart, station, ticket, variant, byte = struct.unpack_from("<HBHHB", rest)
        fields = {"cart": cart, "station": station, "ticket": ticket, "variant": variant, "byte": byte}
        tail = rest[8:]
        # A pass carries the destination; a line's ticket holds it in its value word.
        if ticket in TICKET_PASSES:
            if not tail:
                return None
            fields["destination"], tail = tail[0], tail[1:]
        if sub == 1:
            return fields if not tail else None
        if len(tail) < 4 or len(tail) % 4 or len(tail) > 28:
            return None
        ids = list(struct.unpack("<%di" % (len(tail) // 4), tail))
        fields.update(own=ids[0], members=ids[1:])
        return fields
    if sub == 2:
        if len(rest) != 4:
            return None
        return dict(zip(("cart", "station", "seat"), struct.unpack("<HBB", rest)))
    if sub == 4:
        if len(rest) < 8 or (len(rest) - 8) % 5:
            return None
        cart, station, own, seat = struct.unpack_from("<HBiB", rest)
        members = [list(struct.unpack_from("<iB", rest, at)) for at in range(8, len(rest), 5)]
        return {"cart": cart, "station": station, "own": own, "seat": seat, "members": members}
    if sub == 5:
        if len(rest) != 4:
            return None
        return dict(zip(("line", "boarding", "alighting", "kind"), rest))
    return {}


def item_groups(data):
    """5-byte groups (uint16 id, uint16 variant, byte), None when the length is not whole."""
    if len(data) % 5:
        return None
    return [list(struct.unpack_from("<HHB", data, at)) for at in range(0, len(data), 5)]


def wedding_request_fields(sub, rest):
    """The fields of a 138 wedding request, None for a malformed one (and for other sub-codes)."""
    if sub == 2:
        return {"time": struct.unpack("<I", rest)[0]} if len(rest) == 4 else None
    if sub in (3, 8):
        return {"prizes": item_groups(rest)} if len(rest) == 15 else None
    if sub == 4:
        names, at = [], 0
        while at < len(rest):
            if at + 1 + rest[at] > len(rest) or rest[at] == 0:
                return None
            names.append(rest[at + 1:at + 1 + rest[at]].decode("gbk", "replace"))
            at += 1 + rest[at]
        return {"names": names} if names else None
    if sub == 7:
        if len(rest) != 5 or rest[4] not in (1, 2):
            return None
        return {"id": struct.unpack_from("<i", rest)[0], "answer": rest[4]}
    return None


def give_request_fields(code, sub, rest):
    """The fields of an item giving request (147/2, 14; 152/2, 151, 152; 161/17); None for a
    malformed one."""
    if (code, sub) == (147, 2):
        items = item_groups(rest)
        return {"items": items} if items else None
    if (code, sub) == (147, 14):
        return dict(zip(("item", "variant", "byte", "count"), struct.unpack("<HHBB", rest))) if len(rest) == 6 else None
    if (code, sub) == (152, 2):
        return {"items": item_groups(rest)} if len(rest) == 10 else None
    if (code, sub) == (152, 151):
        return {} if not rest else None
    if (code, sub) == (152, 152):
        if not rest or len(rest) % 4:
            return None
        return {"counts": [list(struct.unpack_from("<HH", rest, at)) for at in range(0, len(rest), 4)]}
    if (code, sub) == (161, 17):
        return dict(zip(("item", "variant", "byte", "count"), struct.unpack("<HHBH", rest))) if len(rest) == 7 else None
    return None


GIVE_REQUESTS = {(147, 2), (147, 14), (152, 2), (152, 151), (152, 152), (161, 17)}
WEDDING_REQUESTS = (2, 3, 4, 7, 8)


def coded_note(event, code, sub, fields, body):
    if fields is None:
        return {"event": event + "_bad", "code": code, "sub": sub, "payload": body.hex()}
    return dict(fields, event=event, code=code, sub=sub)


def check_record(code, body):
    """A note for the client records of these windows (None for other codes)."""
    if code == 138 and body and body[0] in WEDDING_REQUESTS:
        return coded_note("wedding_request", code, body[0], wedding_request_fields(body[0], body[1:]), body)
    if body and (code, body[0]) in GIVE_REQUESTS:
        return coded_note("give_request", code, body[0], give_request_fields(code, body[0], body[1:]), body)
    if code == 153 and body and body[0] in (1, 2, 3, 4, 5):
        return family_note("cart_request", body[0], cart_request_fields(body[0], body[1:]), body)
    if code == 153 and body[:1] == b"#":
        rest = body[1:]
        if not rest or len(rest) % 7:
            return {"event": "recycle_request_bad", "payload": body.hex()}
        return {"event": "recycle_request",
                "items": [list(struct.unpack_from("<HHBH", rest, at)) for at in range(0, len(rest), 7)]}
    if code == 161 and body:
        return family_note("sect_request", body[0], sect_request_fields(body[0], body[1:]), body)
    if code == 164 and body:
        return family_note("child_request", body[0], child_request_fields(body[0], body[1:]), body)
    if code == 152 and body:
        storage = storage_request_fields(body[0], body[1:])
        if storage is not None:
            return family_note("storage_request", body[0], storage, body)
        return check_lobby_request(body)
    if code == 158 and body[:1] == bytes([54]):
        if len(body) == 2 and 1 <= body[1] <= 4:
            return {"event": "roadside_choice", "line": body[1]}
        return {"event": "roadside_choice_bad", "payload": body.hex()}
    return None


def parse_cart_records(words):
    records = []
    for w in words:
        parts = w.split(":")
        entries = [tuple(int(v) for v in p.split("/")) for p in parts[2:]]
        records.append((int(parts[0]), int(parts[1]), entries))
    return records


def script_step(line):
    parts = line.split()
    if not parts:
        return None
    cut = None
    if len(parts) > 2 and parts[-2] == "cut":
        cut = int(parts[-1])
        parts = parts[:-2]
    step = None
    if parts[0] == "cart":
        step = ("send", 185, bytes([int(parts[1])]) + bytes.fromhex("".join(parts[2:])))
    elif parts[0] == "carts":
        step = ("send", 185, cart_state(parse_cart_records(parts[1:])))
    elif parts[0] == "encounter":
        step = ("send", 188, roadside_encounter(int(parts[1]), int(parts[2])))
    elif parts[0] == "lobby":
        step = ("send", 184, bytes([int(parts[1])]) + bytes.fromhex("".join(parts[2:])))
    elif parts[0] == "lobbytables":
        kind = int(parts[1])
        tables = []
        for w in parts[2:]:
            n, state, move, chip, value, desc, seats = w.split(":")
            tables.append((int(n), int(state), int(move), int(chip), int(value),
                           b"" if desc == "-" else desc.encode("gbk"), [int(v) for v in seats.split("/")]))
        step = ("send", 184, lobby_tables(kind, tables))
    elif parts[0] == "sects":
        records = []
        for w in parts[1:]:
            sect, head, name, places = w.split(":")
            ids = [int(v) for v in places.split("/")][:8]
            records.append((int(sect), int(head), name.encode("gbk"), ids + [0] * (8 - len(ids))))
        step = ("send", 67, sect_table(records))
    elif parts[0] == "sectstatus":
        holders = [b"" if h == "-" else h.encode("gbk") for h in parts[2].split(",")][:8]
        holders += [b""] * (8 - len(holders))
        members = []
        for w in parts[3:]:
            member, title, status = w.split(":")
            members.append((member.encode("gbk"), title.encode("gbk"), int(status)))
        step = ("send", 191, sect_status_members(parts[1].encode("gbk"), holders, members))
    elif parts[0] == "siegeresult":
        step = ("send", 181, siege_result(int(parts[1]), int(parts[2])))
    if step is not None and cut is not None:
        step = (step[0], step[1], step[2][:cut])
    return step


def _self_check():
    board = struct.pack("<BHBHHB", 1, 101, 10, 38001, 10504, 1)
    assert check_record(153, board) == {"event": "cart_request", "sub": 1, "cart": 101, "station": 10,
                                        "ticket": 38001, "variant": 10504, "byte": 1}
    assert check_record(153, board + b"\x05")["event"] == "cart_request_bad"
    passed = check_record(153, struct.pack("<BHBHHBB", 1, 101, 10, 38105, 0, 0, 6))
    assert passed["destination"] == 6
    party = check_record(153, struct.pack("<BHBHHBiii", 3, 101, 10, 38001, 10504, 1, 4321, 20, 21))
    assert (party["own"], party["members"]) == (4321, [20, 21])
    assert check_record(153, struct.pack("<BHBHHBh", 3, 101, 10, 38001, 0, 1, 7))["event"] == "cart_request_bad"
    assert check_record(153, bytes([2, 101, 0, 2, 1])) == {"event": "cart_request", "sub": 2, "cart": 101,
                                                           "station": 2, "seat": 1}
    assert check_record(153, bytes([2, 101, 0, 2]))["event"] == "cart_request_bad"
    team = check_record(153, struct.pack("<BHBiBiB", 4, 101, 2, 4321, 1, 20, 3))
    assert (team["own"], team["seat"], team["members"]) == (4321, 1, [[20, 3]])
    assert check_record(153, struct.pack("<BHBiBi", 4, 101, 2, 4321, 1, 20))["event"] == "cart_request_bad"
    assert check_record(153, bytes([5, 6, 1, 3, 1])) == {"event": "cart_request", "sub": 5, "line": 6,
                                                         "boarding": 1, "alighting": 3, "kind": 1}
    assert check_record(153, bytes([5, 6, 1]))["event"] == "cart_request_bad"
    assert check_record(153, bytes([40, 1])) is None
    assert check_record(153, b"#" + struct.pack("<HHBH", 28010, 0, 1, 300))["items"] == [[28010, 0, 1, 300]]
    assert check_record(153, b"#\x01\x02")["event"] == "recycle_request_bad"
    # The wedding's requests: a slot's calendar value, the three prizes (all empty after
    # Cancel), two names, a proposal answer; wrong lengths are bad.
    assert check_record(138, bytes([2]) + struct.pack("<I", 1264)) == {"event": "wedding_request", "code": 138,
                                                                       "sub": 2, "time": 1264}
    assert check_record(138, bytes([3]) + bytes(15))["prizes"] == [[0, 0, 0]] * 3
    assert check_record(138, bytes([8]) + bytes(14))["event"] == "wedding_request_bad"
    assert check_record(138, b"\x04\x03Ann\x02Bo")["names"] == ["Ann", "Bo"]
    assert check_record(138, b"\x04\x05Ann")["event"] == "wedding_request_bad"
    assert check_record(138, bytes([7]) + struct.pack("<iB", 20, 2))["answer"] == 2
    assert check_record(138, bytes([7]) + struct.pack("<iB", 20, 3))["event"] == "wedding_request_bad"
    assert check_record(138, bytes([12, 1])) is None
    # The giving window's requests.
    donate = check_record(147, bytes([2]) + struct.pack("<HHBHHB", 44008, 0, 1, 28010, 7, 2))
    assert donate["items"] == [[44008, 0, 1], [28010, 7, 2]]
    assert check_record(147, bytes([2, 1, 2]))["event"] == "give_request_bad"
    assert check_record(147, bytes([14]) + struct.pack("<HHBB", 44008, 0, 1, 9))["count"] == 9
    assert check_record(152, bytes([2]) + struct.pack("<HHBHHB", 1, 2, 3, 4, 5, 6))["items"] == [[1, 2, 3], [4, 5, 6]]
    assert check_record(152, bytes([151])) == {"event": "give_request", "code": 152, "sub": 151}
    assert check_record(152, bytes([152]) + struct.pack("<HHHH", 28010, 300, 28011, 1))["counts"] == [[28010, 300],
                                                                                                    [28011, 1]]
    assert check_record(152, bytes([152, 1, 2, 3]))["event"] == "give_request_bad"
    assert check_record(161, bytes([17]) + struct.pack("<HHBH", 58404, 0, 1, 300))["count"] == 300
    assert check_record(161, bytes([17, 1]))["event"] == "give_request_bad"


def main(argv):
    if argv == ["--self-check"]:
        _self_check()
        print("ok")
        return 0
    if len(argv) >= 2 and argv[0] == "cart-state":
        print(cart_state(parse_cart_records(argv[1:])).hex())
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
