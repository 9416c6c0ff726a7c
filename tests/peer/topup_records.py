#!/usr/bin/env python3
"""Top-up records of the test peer (Python 3, standard library only), written from the
records' field tables.

Server to client:
  146 <result> <points LE32> <card number: LE16 length, bytes>   the answer to a card

Client to server, decoded and noted by decode():
  120 <card: LE16 string> <password: LE16 string> <kind>         "card_topup"
  193/8 the same after the sub-code                              "month_card_topup"
  193/5                                                          "qr_refresh"
  193/4/2                                                        "day_login_claim"
  193/3/2 <marker LE32> <index LE32> <map LE16> <x LE32> <y LE32> "helper_move"
  193/3/3 <marker LE32> <recipe LE16> <sequence LE32> <check>    "helper_compose"
  193/7/1 <id LE32>; 193/7/2 <id LE32> <answer LE16>            "duel_ticket"

Script lines:
  cardanswer <result> <points> <card> [cut <n>]   146 (the first n bytes with "cut")
  cardanswers <result>[,<result>...] <points>     from now on each card the client sends
                                                  (120) is answered with the next result
                                                  of the list, its own number and the points

Usage:
  topup_records.py answer <result> <points> <card> [<cut>]   the 146 payload as hex
  topup_records.py decode <code> <hex payload>                the decoded record as JSON; the
                                                              helper's organisation money (73/1
                                                              withdraw, 73/2 donate) is decoded
                                                              by npc_records.py, which notes it
                                                              for the running peer
"""

import json
import struct
import sys

import npc_records


def answer_payload(result, points, card, cut=None):
    card = card.encode("ascii") if isinstance(card, str) else card
    out = struct.pack("<BI", result, points & 0xFFFFFFFF) + struct.pack("<H", len(card)) + card
    return out if cut is None else out[:cut]


def _string(body, at):
    (n,) = struct.unpack_from("<H", body, at)
    text = body[at + 2:at + 2 + n]
    if len(text) != n:
        raise ValueError("string cut")
    return text.decode("latin-1"), at + 2 + n


def decode(code, body):
    """The decoded top-up record as a dict, or None for another record."""
    try:
        if code == 120 or (code == 193 and body[:1] == b"\x08"):
            at = 0 if code == 120 else 1
            card, at = _string(body, at)
            password, at = _string(body, at)
            if len(body) != at + 1:
                raise ValueError("length")
            return {"event": "card_topup" if code == 120 else "month_card_topup", "card": card,
                    "password": password, "kind": body[at]}
        if code != 193 or not body:
            return None
        if body == b"\x05":
            return {"event": "qr_refresh"}
        if body == b"\x04\x02":
            return {"event": "day_login_claim"}
        if body[:2] == b"\x03\x02":
            if len(body) != 20:
                raise ValueError("length")
            marker, index, map_id, x, y = struct.unpack_from("<IiHii", body, 2)
            return {"event": "helper_move", "marker": marker, "index": index, "map": map_id, "x": x, "y": y}
        if body[:2] == b"\x03\x03" and len(body) == 13:
            marker, recipe, sequence, check = struct.unpack_from("<IHiB", body, 2)
            return {"event": "helper_compose", "marker": marker, "recipe": recipe, "sequence": sequence,
                    "check": check}
        if body[:2] == b"\x07\x01" and len(body) == 6:
            return {"event": "duel_ticket", "kind": 1, "id": struct.unpack_from("<i", body, 2)[0]}
        if body[:2] == b"\x07\x02" and len(body) == 8:
            player, answer = struct.unpack_from("<iH", body, 2)
            return {"event": "duel_ticket", "kind": 2, "id": player, "answer": answer}
    except (ValueError, struct.error) as e:
        return {"event": "topup_bad", "code": code, "reason": str(e)}
    return None


def auto_answer(results, points, code, body):
    """The 146 payload that answers a card record (120) with the next of `results` (which
    it takes off the list), or None."""
    if code != 120 or not results:
        return None
    decoded = decode(code, body)
    if decoded is None or decoded["event"] != "card_topup":
        return None
    return answer_payload(results.pop(0), points, decoded["card"].encode("latin-1"))


def script_step(line):
    a = line.split()
    if a and a[0] == "cardanswers":
        return ("cardanswers", [int(x) for x in a[1].split(",")], int(a[2]))
    if not a or a[0] != "cardanswer":
        return None
    cut = int(a[5]) if len(a) >= 6 and a[4] == "cut" else None
    return ("send", 146, answer_payload(int(a[1]), int(a[2]), a[3], cut))


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not argv:
        print(__doc__)
        return 2
    if argv[0] == "answer":
        cut = int(argv[4]) if len(argv) > 4 else None
        print(answer_payload(int(argv[1]), int(argv[2]), argv[3], cut).hex())
    elif argv[0] == "decode":
        code, body = int(argv[1]), bytes.fromhex(argv[2])
        print(json.dumps(decode(code, body) or npc_records.check_record(code, body)))
    else:
        print("unknown kind: " + argv[0], file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
