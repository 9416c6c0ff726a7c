#!/usr/bin/env python3
"""Builders of the server records about the characters in view, for the test peer's
scripts (Python 3, standard library only), written from the records' field tables.

  2 / 48  repeated: int32 id, uint16 map id, 90-byte appearance record
  97      repeated: int32 id, uint16 map id, 48-byte short appearance record (no names,
          sect, organisation, party or figure codes)
  98      int32 id
  6       repeated 12-byte records: int32 id, uint16 x1, y1, x2, y2; the probe record has
          the configured x1 and y1
  7       int32 id, uint16 x, uint16 y, byte direction; the probe has the configured
          direction
  64      repeated: int32 id, player record (length byte + name, length byte + nickname,
          base and shown figure bytes, uint16 sect, uint16 organisation, int16 party)

Script lines (besides peer.py's own):
  walkprobe <id> <x1> <y1> <x2> <y2>   code 6: the probe record, then one walk
  appears <map> <id>:<x>:<y>:<name>:<figure> ... [cut <n>]
                                       code 2 with several records; with "cut", the last
                                       appearance record ends after n bytes
  company <map> <id>:<x>:<y>:<name>:<figure>:<cart>:<guard>:<guard name>[:<pet>:<pet name>]
                                       code 2, one character with its escort cart,
                                       bodyguard and pet (kind 0 for none)
  refresh <id> <map> <x> <y> <name> [figure] [speed]   code 48
  figures <id> <map> <x> <y> [speed] [cart]            code 97
  place <id> <x> <y> <direction>                       code 7
  placeprobe                                           code 7 holding the probe
  players <id>:<name>:<figure> ...                     code 64
  grounditems [probe] <item>:<value>:<byte>:<x>:<y> ...   code 61 (the map's ground list;
                                       "probe" puts the server's probe record first)
  groundgone <item>:<value>:<byte>:<x>:<y> ...          code 53 (taken from the ground)
  putdown <owner>:<item>:<value>:<byte>:<x>:<y> ...     code 13 (put on the ground)
  partyformed <leader> <party id> <name>               code 42
  partyjoined <joiner> <leader>                        code 47/1
  partyinvite <inviter>                                code 46
  partylist <party id>:<leader>:<name> ...             code 69
  jointartanswer <partner> <answer>                    code 182/6 (the partner's answer to
                                       the own joint-art invitation: 1 agrees)

Ground and party records:
  61 / 53 repeated 9-byte records: uint16 item id, uint16 value, byte item byte, uint16 x, y
  13      repeated 13-byte records: int32 owner id, then the 9-byte record
  42      int32 leader id, int16 party id, the party name to the end
  47/1    byte 1, int32 joiner id, int32 leader id
  46      int32 inviter id
  69      repeated: int16 party id, int32 leader id, length byte + party name
  182/6   byte 6, int32 partner id, byte answer
"""

import struct

APPEARANCE = 90
SHORT_APPEARANCE = 48


def text_field(text, capacity):
    """A length byte and `capacity` bytes (the text cut to them, zero-padded)."""
    data = text.encode("utf-8")[:capacity]
    return bytes([len(data)]) + data.ljust(capacity, b"\x00")


def _tail(items, reputation, infamy, action, status, sect_look, title, cart, aura, guard, guard_name,
          pet, pet_name, speed):
    """The fields both appearance records share, from the worn items on."""
    return (struct.pack("<HHH", *items) + struct.pack("<H", reputation + 2000)
            + bytes([infamy, action, status, sect_look, title])
            + struct.pack("<H", cart) + bytes([aura])
            + struct.pack("<H", guard) + text_field(guard_name, 10)
            + struct.pack("<H", pet) + text_field(pet_name, 10)
            + bytes([speed]))


def appearance(x, y, name, direction=4, nickname="", sect=0, org=0, party=0, base_figure=1, figure=None,
               items=(0, 0, 0), reputation=0, infamy=0, action=0, status=0, sect_look=0, title=0,
               cart=0, aura=0, guard=0, guard_name="", pet=0, pet_name="", speed=20):
    """The 90-byte appearance record."""
    out = (struct.pack("<HHB", x, y, direction) + text_field(name, 16) + text_field(nickname, 16)
           + struct.pack("<HHh", sect, org, party)
           + bytes([base_figure, base_figure if figure is None else figure])
           + _tail(items, reputation, infamy, action, status, sect_look, title, cart, aura, guard, guard_name,
                   pet, pet_name, speed))
    assert len(out) == APPEARANCE
    return out


def short_appearance(x, y, direction=4, items=(0, 0, 0), reputation=0, infamy=0, action=0, status=0,
                     sect_look=0, title=0, cart=0, aura=0, guard=0, guard_name="", pet=0, pet_name="",
                     speed=20):
    """The 48-byte short appearance record."""
    out = (struct.pack("<HHB", x, y, direction)
           + _tail(items, reputation, infamy, action, status, sect_look, title, cart, aura, guard, guard_name,
                   pet, pet_name, speed))
    assert len(out) == SHORT_APPEARANCE
    return out


def characters_payload(records):
    """Codes 2, 48 and 97: repeated (int32 id, uint16 map id, record)."""
    return b"".join(struct.pack("<iH", i, m) + rec for i, m, rec in records)


def walks_payload(records):
    """Code 6: repeated (int32 id, uint16 x1, y1, x2, y2)."""
    return b"".join(struct.pack("<iHHHH", i, *xy) for i, xy in records)


def placed_payload(char_id, x, y, direction):
    """Code 7: int32 id, uint16 x, uint16 y, byte direction."""
    return struct.pack("<iHHB", char_id, x, y, direction)


def player_record(name, nickname="", base_figure=1, figure=None, sect=0, org=0, party=0):
    """One player record of code 64 (2 + name + nickname + 8 bytes)."""
    n = name.encode("utf-8")
    k = nickname.encode("utf-8")
    return (bytes([len(n)]) + n + bytes([len(k)]) + k
            + bytes([base_figure, base_figure if figure is None else figure])
            + struct.pack("<HHh", sect, org, party))


def players_payload(records):
    """Code 64: repeated (int32 id, player record)."""
    return b"".join(struct.pack("<i", i) + rec for i, rec in records)


def ground_record(item, value, item_byte, x, y):
    return struct.pack("<HHBHH", item, value, item_byte, x, y)


def ground_probe_record(keys):
    return ground_record(0, 0, 0, _int(keys, "ground_probe_x"), _int(keys, "ground_probe_y"))


def _gbk(text):
    return text.encode("gbk")


def _ints(spec):
    return [int(v) for v in spec.split(":")]


def _int(keys, name):
    return int(keys[name], 0)


def _hex(text):
    return bytes.fromhex(text.replace(" ", ""))


def walk_probe_record(keys):
    return (0, (_int(keys, "walk_probe_x1"), _int(keys, "walk_probe_y1"), 0, 0))


def place_probe(keys):
    """The probe placement of code 7 and the two-byte reply the client owes for it."""
    return placed_payload(0, 0, 0, _int(keys, "place_probe_direction")), _hex(keys["place_probe_reply_hex"])


def script_step(line, keys):
    """The peer step ("send", code, payload) of one of this module's script lines, or None
    when the line is not one of them."""
    a = line.split()
    op = a[0]
    if op == "walkprobe":
        v = [int(x) for x in a[1:6]]
        return ("send", 6, walks_payload([walk_probe_record(keys), (v[0], tuple(v[1:5]))]))
    if op == "appears":
        cut = None
        if len(a) > 3 and a[-2] == "cut":
            cut = int(a[-1])
            a = a[:-2]
        records = []
        for spec in a[2:]:
            # id:x:y:name:figure, optionally :nickname:sect:life title
            i, x, y, name, figure, *more = spec.split(":")
            extra = {}
            if len(more) > 0:
                extra["nickname"] = more[0]
            if len(more) > 1:
                extra["sect"] = int(more[1])
            if len(more) > 2:
                extra["title"] = int(more[2])
            records.append((int(i), int(a[1]), appearance(int(x), int(y), name, base_figure=int(figure), **extra)))
        if cut is not None:
            i, m, rec = records[-1]
            records[-1] = (i, m, rec[:cut])
        return ("send", 2, characters_payload(records))
    if op == "company":
        i, x, y, name, figure, cart, guard, guard_name, *pet = a[2].split(":")
        rec = appearance(int(x), int(y), name, base_figure=int(figure), cart=int(cart), guard=int(guard),
                         guard_name=guard_name, pet=int(pet[0]) if pet else 0, pet_name=pet[1] if len(pet) > 1 else "")
        return ("send", 2, characters_payload([(int(i), int(a[1]), rec)]))
    if op == "refresh":
        figure = int(a[6]) if len(a) > 6 else 1
        speed = int(a[7]) if len(a) > 7 else 20
        rec = appearance(int(a[3]), int(a[4]), a[5], base_figure=figure, speed=speed)
        return ("send", 48, characters_payload([(int(a[1]), int(a[2]), rec)]))
    if op == "figures":
        speed = int(a[5]) if len(a) > 5 else 20
        cart = int(a[6]) if len(a) > 6 else 0
        rec = short_appearance(int(a[3]), int(a[4]), speed=speed, cart=cart)
        return ("send", 97, characters_payload([(int(a[1]), int(a[2]), rec)]))
    if op == "place":
        return ("send", 7, placed_payload(int(a[1]), int(a[2]), int(a[3]), int(a[4])))
    if op == "placeprobe":
        return ("send", 7, place_probe(keys)[0])
    if op == "players":
        records = []
        for spec in a[1:]:
            i, name, figure = spec.split(":")
            records.append((int(i), player_record(name, base_figure=int(figure))))
        return ("send", 64, players_payload(records))
    if op == "grounditems":
        records = [ground_probe_record(keys)] if len(a) > 1 and a[1] == "probe" else []
        records += [ground_record(*_ints(spec)) for spec in a[1:] if spec != "probe"]
        return ("send", 61, b"".join(records))
    if op == "groundgone":
        return ("send", 53, b"".join(ground_record(*_ints(spec)) for spec in a[1:]))
    if op == "putdown":
        out = b""
        for spec in a[1:]:
            v = _ints(spec)
            out += struct.pack("<i", v[0]) + ground_record(*v[1:])
        return ("send", 13, out)
    if op == "gesture":
        # Code 19: int32 actor, int32 target (0 nobody), byte social action.
        return ("send", 19, struct.pack("<iiB", int(a[1]), int(a[2]), int(a[3])))
    if op == "partyformed":
        return ("send", 42, struct.pack("<ih", int(a[1]), int(a[2])) + _gbk(a[3]))
    if op == "partyjoined":
        return ("send", 47, struct.pack("<Bii", 1, int(a[1]), int(a[2])))
    if op == "partyinvite":
        return ("send", 46, struct.pack("<i", int(a[1])))
    if op == "jointartanswer":
        return ("send", 182, struct.pack("<BiB", 6, int(a[1]), int(a[2])))
    if op == "partylist":
        out = b""
        for spec in a[1:]:
            party, leader, name = spec.split(":", 2)
            data = _gbk(name)
            out += struct.pack("<hiB", int(party), int(leader), len(data)) + data
        return ("send", 69, out)
    return None


def main(argv):
    """Prints "<code> <payload hex>" for each script line given as arguments (lines
    separated by a "|" argument), with the constants of config/keys.ini (or QCLIENT_KEYS)."""
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.environ.get("QCLIENT_KEYS") or os.path.join(here, "..", "..", "config", "keys.ini")
    keys = {}
    with open(path, "r", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and "=" in line:
                name, value = line.split("=", 1)
                keys[name.strip()] = value.strip()
    for line in " ".join(argv).split(" | "):
        step = script_step(line, keys)
        if step is None:
            print("unknown script line: " + line, file=sys.stderr)
            return 2
        print(step[1], step[2].hex())
    return 0


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
