#!/usr/bin/env python3
"""The test peer's side of the people on the map: the team's places, the NPC and
organisation requests (Python 3, standard library only), written from the messages'
description independently of the client's code. Integers are little-endian.

Client messages noted (each as {"event": <name>, ...}, or <name> + "_bad" with the payload
when its length does not fit):
  46      team_places      n x (int32 member id, uint16 x, uint16 y)
  7/2     team_stop        uint16 x, uint16 y, byte direction, then member records as 46
  47      team_scene       int32 sequence, check byte, uint16 map, byte value, records
  49/123  npc_home         uint16 NPC id, uint16 home x, uint16 home y
  49/51   npc_home_map     uint16 map, uint16 home x, uint16 home y, then the NPC id
  49/7    battle_leave     nothing more
  209     npc_event        sub-code 2 (then byte 1), 3 or 4, then one byte
  150/2   rank_title       int32 character id
  156/46  deck_walk        int16 x, int16 y
  68 org_invite, 71 org_hand_over, 78 org_recruit, 79/1 org_join_accept,
  79/0 org_join_refuse: int32 id
  73/1    org_withdraw, 73/2 org_donate: int32 amount
  72      org_rank_set     int32 id, byte grade, the name to the end
  77      org_title_set    int32 id, the title to the end
  81/2    org_rank_view, 81/3 org_rule_view
  146/2   org_bid          byte kind, int64 amount

Script line (read by peer.py):
  teamfollow   from now on every 46 moves the members to their places: one code 7 record
               (int32 id, uint16 x, uint16 y, byte direction 0) per member, as a server
               places the characters the leader's team walks with
"""

import struct

PLACE = struct.Struct("<iHH")


def _places(data):
    """Member records of 8 bytes each; None when the length is no whole number of them."""
    if len(data) % PLACE.size:
        return None
    return [list(PLACE.unpack_from(data, i)) for i in range(0, len(data), PLACE.size)]


def _id_note(name, body):
    if len(body) != 4:
        return None
    return {"event": name, "id": struct.unpack("<i", body)[0]}


ID_CODES = {68: "org_invite", 71: "org_hand_over", 78: "org_recruit"}
SUB_ID_CODES = {(79, 0): "org_join_refuse", (79, 1): "org_join_accept", (73, 1): "org_withdraw", (73, 2): "org_donate", (150, 2): "rank_title"}
SUB_ONLY = {(81, 2): "org_rank_view", (81, 3): "org_rule_view", (49, 7): "battle_leave"}


def decode(code, body):
    """(name, fields) of a client message of this module, fields None when the payload does
    not fit; None for other messages."""
    sub = body[0] if body else None
    rest = body[1:]
    if code == 46:
        places = _places(body)
        return "team_places", None if places is None else {"places": places}
    if code == 7 and sub == 2:
        if len(rest) < 5:
            return "team_stop", None
        x, y, direction = struct.unpack_from("<HHB", rest)
        places = _places(rest[5:])
        return "team_stop", None if places is None else {"x": x, "y": y, "direction": direction, "places": places}
    if code == 47 and len(body) >= 8 and (len(body) - 8) % PLACE.size == 0:
        _sequence, _check, map_id, value = struct.unpack_from("<iBHB", body)
        return "team_scene", {"map": map_id, "value": value, "places": _places(body[8:])}
    if code == 49 and sub == 123:
        if len(rest) != 6:
            return "npc_home", None
        npc, x, y = struct.unpack("<HHH", rest)
        return "npc_home", {"npc": npc, "x": x, "y": y}
    if code == 49 and sub == 51:
        if len(rest) < 6:
            return "npc_home_map", None
        map_id, x, y = struct.unpack_from("<HHH", rest)
        return "npc_home_map", {"map": map_id, "x": x, "y": y, "npc": rest[6:].hex()}
    if code == 209 and sub in (2, 3, 4):
        return "npc_event", {"sub": sub, "rest": rest.hex()}
    if code == 156 and sub == 46:
        if len(rest) != 4:
            return "deck_walk", None
        x, y = struct.unpack("<hh", rest)
        return "deck_walk", {"x": x, "y": y}
    if code in ID_CODES:
        note = _id_note(ID_CODES[code], body)
        return ID_CODES[code], None if note is None else {"id": note["id"]}
    if (code, sub) in SUB_ID_CODES:
        name = SUB_ID_CODES[(code, sub)]
        note = _id_note(name, rest)
        return name, None if note is None else {"id": note["id"]}
    if (code, sub) in SUB_ONLY:
        return SUB_ONLY[(code, sub)], {} if not rest else None
    if code == 72:
        if len(body) < 5:
            return "org_rank_set", None
        player, grade = struct.unpack_from("<iB", body)
        return "org_rank_set", {"id": player, "grade": grade, "name": body[5:].hex()}
    if code == 77:
        if len(body) < 4:
            return "org_title_set", None
        return "org_title_set", {"id": struct.unpack_from("<i", body)[0], "title": body[4:].hex()}
    if code == 146 and sub == 2:
        if len(rest) != 9:
            return "org_bid", None
        kind, amount = struct.unpack("<Bq", rest)
        return "org_bid", {"kind": kind, "amount": amount}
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


def member_moves(code, body):
    """The code 7 records that put every member of a 46 on its place."""
    if code != 46:
        return []
    places = _places(body) or []
    return [(7, struct.pack("<iHHB", member, x, y, 0)) for member, x, y in places]


def script_step(line):
    parts = line.split()
    if parts and parts[0] == "teamfollow":
        return ("teamfollow",)
    return None


if __name__ == "__main__":
    # A quick self-check of the layouts.
    assert check_record(46, struct.pack("<iHH", 20, 0, 155)) == {"event": "team_places", "code": 46,
                                                                  "places": [[20, 0, 155]]}
    assert check_record(46, b"\x01")["event"] == "team_places_bad"
    assert member_moves(46, struct.pack("<iHH", 20, 8, 9)) == [(7, struct.pack("<iHHB", 20, 8, 9, 0))]
    print("ok")
