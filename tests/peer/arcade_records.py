"""The arcade games' client records, checked by the test peer (Python 3, standard library
only), written from the protocol's description independently of the client's code.

  138 (mini-game notice): one byte, 15 at a start (MiniGameStartNotice), 19 at an end
      (MiniGameEndNotice)
  36 (WindowOpenNotice) sub-code 5: one option byte, 2 before a map-event game starts,
      1 after a game ends
  110 (SceneRequest110, the practice report): int32 sequence value, byte practice kind,
      byte value, check byte
  49 sub-code 124 (ArcadeGameResult, the contest kinds' result): three LE16 contest
      values, then byte 0 won / 1 lost
  155 sub-code 55 (the paper game of kind 51): byte 1 won, 2 lost
  152 sub-code 163 (the catching game's checked count): check byte k, then the LE16 word
      (count + k) AND catch_man_word_mask; k = ((own id + map number + catch_man_addend)
      AND catch_man_mask) mod catch_man_modulus (config/keys.ini)

The check byte of a message is one of the session's twelve check bytes, picked by
(selector + the message's offset) modulo the session's check divisor (12 or more, or a
negative sum, picks none: 0). For 110 the selector is value - kind + sequence and the
offset is check_offset_SceneRequest110 (config/keys.ini). The session's values come from
the 4-byte seed s: x = s XOR wire_seed_mix, divisor 12 + (x >> 24) mod 4, check values
k = 0..4 from (x >> 5k) & 0xFFFF, the whole value x XOR (x >> 13), and the twelve check
bytes from them with wire_check_scale and wire_check_moduli; the own character's part
of the mix is 0 while the client keeps none.
"""

import struct

import stage_records

# The demo's arcade hall (tools/demogen): one 40 x 40 area per kind in this order, 16 a
# row from cell (1, 32) of the demo map (map 0, 20-pixel cells), three cells apart.
HALL_KINDS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 18, 19, 20, 24, 25, 26, 27,
              28, 32, 33, 34, 35, 46, 47, 48, 49, 52, 53, 54, 60]


def hall_centre(kind):
    """The pixel centre of the hall area of `kind`."""
    i = HALL_KINDS.index(kind)
    return 20 * (1 + 3 * (i % 16)) + 20, 20 * (32 + 3 * (i // 16)) + 20


def script_step(line):
    """The script lines of this module (None for others):

      hall <kind>[,<kind>...] [<ms>]   for each kind in turn: the avatar moves into its hall
                                       area (EnterMap, code 8, on map 0), then the peer waits
                                       (at most <ms>, default 120000, each) until the game
                                       that starts there has ended: a window notice 36/5/2
                                       followed by 36/5/1
    """
    a = line.split()
    if a[0] != "hall":
        return None
    timeout = int(a[2]) if len(a) > 2 else 120000
    steps = []
    for kind in (int(k) for k in a[1].split(",")):
        x, y = hall_centre(kind)
        steps.append(("send", 8, stage_records.enter_map_payload(0, x, y, 0)))
        steps.append(("gameend", timeout))
    return steps


def session_check_bytes(seed, keys):
    """(divisor, the twelve check bytes) of the session with the 4-byte `seed`."""
    x = int.from_bytes(seed[:4], "little") ^ int(keys["wire_seed_mix"])
    x &= 0xFFFFFFFF
    divisor = 12 + (x >> 24) % 4
    moduli = [int(v) for v in keys["wire_check_moduli"].split(",")]
    scale = int(keys["wire_check_scale"])
    whole = [(x >> (5 * k)) & 0xFFFF for k in range(5)]
    whole_int = x ^ (x >> 13)
    b = [0] * 12
    b[0] = whole[0] % moduli[0]
    b[1] = whole[1] % moduli[1]
    b[2] = (whole[2] // scale) % moduli[2]
    b[3] = whole[3] % moduli[3]
    b[4] = whole[4] % moduli[4]
    b[5] = whole_int % moduli[5]
    b[6] = (b[0] * b[1] + b[2]) % moduli[6]
    b[7] = (b[3] + b[4] + b[5]) % moduli[7]
    b[8] = (b[1] * b[2] + b[3]) % moduli[8]
    b[9] = (b[0] + b[2] + b[4]) % moduli[9]
    b[10] = (b[4] * b[5] + b[0]) % moduli[10]
    b[11] = (b[1] + b[3] + b[5]) % moduli[11]
    return divisor, b


def check_byte(seed, keys, selector, offset):
    divisor, b = session_check_bytes(seed, keys)
    total = selector + offset
    if total < 0:
        return 0
    r = total % divisor
    return b[r] if r < 12 else 0


def catch_count_key(keys, own_id, map_number):
    """The check byte of the catching game's count for the own character on its map."""
    total = own_id + map_number + int(keys["catch_man_addend"], 0)
    return (total & int(keys["catch_man_mask"], 0)) % int(keys["catch_man_modulus"], 0)


def entered_map(code, payload):
    """The map number a server record puts the own character on: the game entry (30,
    its avatar block after the bags and the nine equipment slots) or a map change (8,
    int16 map first); None for other records or short ones."""
    if code == 8 and len(payload) >= 2:
        return struct.unpack_from("<h", payload, 0)[0]
    if code == 30 and len(payload) >= 6:
        items = struct.unpack_from("<H", payload, 4)[0]
        at = 6 + 5 * items + 5 * 9 + 38
        if len(payload) >= at + 2:
            return struct.unpack_from("<H", payload, at)[0]
    return None


def catch_count_note(body, keys, own=None):
    """The note of a 152/163 body (sub-code first); `own` = (own id, map number) checks
    the check byte, without it the count is read with the byte as sent."""
    if len(body) != 4:
        return {"event": "catch_count_bad", "length": len(body)}
    key = body[1]
    word = struct.unpack("<H", body[2:4])[0]
    count = (word - key) & int(keys.get("catch_man_word_mask", "0xffff"), 0)
    note = {"event": "catch_count", "check": key, "count": count}
    if own is not None:
        note["event"] = "catch_count_ok" if key == catch_count_key(keys, *own) else "catch_count_bad"
    return note


def arcade_result_note(body):
    """The note of a 49/124 body (sub-code first)."""
    if len(body) != 8 or body[7] > 1:
        return {"event": "arcade_result_bad", "length": len(body)}
    values = list(struct.unpack_from("<3H", body, 1))
    return {"event": "arcade_result", "values": values, "lost": body[7]}


def paper_request_note(body):
    """The note of a 155/55 body (sub-code first)."""
    if len(body) != 2 or body[1] not in (1, 2):
        return {"event": "paper_request_bad", "length": len(body)}
    return {"event": "paper_request", "won": body[1] == 1}


def check_record(code, body, keys, seed, own=None):
    """A note for the arcade records (None for other codes)."""
    if code == 49 and body[:1] == b"\x7c":
        return arcade_result_note(body)
    if code == 155 and body[:1] == b"\x37":
        return paper_request_note(body)
    if code == 138 and len(body) == 1 and body[0] in (15, 19):
        return {"event": "minigame_start" if body[0] == 15 else "minigame_end"}
    if code == 36 and len(body) == 2 and body[0] == 5:
        return {"event": "window_notice", "option": body[1]}
    if code == 152 and body[:1] == b"\xa3":
        return catch_count_note(body, keys, own)
    if code != 110:
        return None
    if len(body) != 7:
        return {"event": "practice_report_bad", "length": len(body)}
    seq, kind, value, check = struct.unpack("<iBBB", body)
    note = {"event": "practice_report", "sequence": seq, "kind": kind, "value": value, "check": check}
    if seed is not None and "check_offset_SceneRequest110" in keys:
        want = check_byte(seed, keys, value - kind + seq, int(keys["check_offset_SceneRequest110"]))
        # The verdict is in the event's name, as the end-to-end tests read it.
        note["event"] = "practice_report_ok" if want == check and seq > 0 else "practice_report_bad"
    return note


def main(argv=None):
    """Prints the note of one 152 body (hex, sub-code first) sent by the own character
    `own_id` on map `map_number`, as the peer notes it:
      arcade_records.py catch <own id> <map number> <hex body>"""
    import argparse
    import json
    import os
    import sys
    import catalogue
    p = argparse.ArgumentParser()
    p.add_argument("kind", choices=["catch"])
    p.add_argument("own_id", type=int)
    p.add_argument("map_number", type=int)
    p.add_argument("body")
    a = p.parse_args(argv)
    keys = catalogue.read_keys(os.environ.get("QCLIENT_KEYS") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "config", "keys.ini"))
    note = check_record(152, bytes.fromhex(a.body), keys, None, (a.own_id, a.map_number))
    sys.stdout.write(json.dumps(note, sort_keys=True) + "\n")
    return 0


def _self_check():
    assert check_record(49, bytes([124, 1, 0, 2, 1, 3, 0, 1]), {}, None) == {
        "event": "arcade_result", "values": [1, 258, 3], "lost": 1}
    assert check_record(49, bytes([124, 5, 0, 6, 0, 7, 0, 0]), {}, None)["lost"] == 0
    for body in (bytes([124, 1, 0, 2, 0, 3, 0]), bytes([124]) + bytes(8), bytes([124, 1, 0, 2, 0, 3, 0, 2])):
        assert check_record(49, body, {}, None)["event"] == "arcade_result_bad", body
    assert check_record(155, b"\x37\x01", {}, None) == {"event": "paper_request", "won": True}
    assert check_record(155, b"\x37\x02", {}, None) == {"event": "paper_request", "won": False}
    for body in (b"\x37", b"\x37\x03", b"\x37\x01\x00"):
        assert check_record(155, body, {}, None)["event"] == "paper_request_bad", body
    # Other sub-codes of these codes are someone else's.
    for code, body in ((49, b"\x7b\x00"), (155, b"\x36\x01"), (50, b"\x7c" + bytes(7))):
        assert check_record(code, body, {}, None) is None, (code, body)
    print("ok")


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 1:
        _self_check()
        sys.exit(0)
    sys.exit(main())
